// Another program on a test's X server: a client of its own that destroys a
// window of the game's (any client may destroy any window) and keeps its
// connection open until the object goes, as a program that runs on does.
#pragma once

#include <string>

struct _XDisplay;

namespace testing_support {

class OtherClient {
 public:
  explicit OtherClient(const std::string& display);
  ~OtherClient();
  OtherClient(const OtherClient&) = delete;
  OtherClient& operator=(const OtherClient&) = delete;

  bool Ok() const { return m_display != nullptr; }
  // The window destroyed: the server has done it when this returns; false
  // when it was not there to destroy.
  bool Destroy(unsigned long window);

 private:
  _XDisplay* m_display = nullptr;
};

}  // namespace testing_support
