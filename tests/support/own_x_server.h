// An X server of a test's own, ended with the object; its display name is
// empty when it could not be started. One screen: Xvfb at the given size
// (given an authority file, the server takes only clients that show one of
// its cookies). Several monitors: Xephyr with a screen for each, joined into
// one desktop left to right (Xinerama: one root window over them all), drawn
// into an Xvfb of the test's own large enough to hold them.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

struct MonitorSize {
  int width, height;
};

class OwnXServer {
 public:
  OwnXServer(int width, int height, const std::string& authFile = "");
  explicit OwnXServer(const std::vector<MonitorSize>& monitors);
  ~OwnXServer() { Stop(); }
  OwnXServer(const OwnXServer&) = delete;
  OwnXServer& operator=(const OwnXServer&) = delete;

  const std::string& Display() const { return m_display; }
  // Ends the server now (its clients lose their connection).
  void Stop();

 private:
  // Starts the server up to 20 times until one tells its display number.
  void StartRetried(const std::vector<std::string>& args, const std::string& hostDisplay);
  // One start of the server with the arguments (then -displayfd's), on the
  // host's display when it has one; false when it told no display number.
  bool Start(const std::vector<std::string>& args, const std::string& hostDisplay);
  int m_pid = -1;
  std::string m_display;
  // The server a nested one draws into.
  std::unique_ptr<OwnXServer> m_host;
};

}  // namespace testing_support
