// An X server of a test's own (Xvfb at the given screen size), ended with the
// object; its display name is empty when it could not be started. Given an
// authority file, the server takes only clients that show one of its cookies.
#pragma once

#include <string>

namespace testing_support {

class OwnXServer {
 public:
  OwnXServer(int width, int height, const std::string& authFile = "");
  ~OwnXServer() { Stop(); }
  OwnXServer(const OwnXServer&) = delete;
  OwnXServer& operator=(const OwnXServer&) = delete;

  const std::string& Display() const { return m_display; }
  // Ends the server now (its clients lose their connection).
  void Stop();

 private:
  // One start; false when the server told no display number.
  bool Start(int width, int height, const std::string& authFile);
  int m_pid = -1;
  std::string m_display;
};

}  // namespace testing_support
