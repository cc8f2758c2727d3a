// The X connection's first exchange, made by hand to learn the server's
// answer: the X library writes a refusing server's reason to the process's
// error output and tells its caller nothing more. Here the display DISPLAY
// names is connected to as the X library connects to it (a local display's
// abstract socket, then its socket file, then TCP; another host's TCP port),
// the authorization the X library would send is sent (read by libXau from
// XAUTHORITY or ~/.Xauthority), and the server's answer is read.
#pragma once

#include <string>

namespace plat {

struct XSetupAnswer {
  enum class Kind {
    kAccepted,   // fd: the open connection, the caller's to close
    kRefused,    // reason: the server's text (as it sent it)
    kNoAnswer,   // no socket took the connection, or no answer came in time
    kCannotAsk,  // a display name or an authorization this exchange does not handle
  };
  Kind kind = Kind::kCannotAsk;
  std::string reason;
  int fd = -1;
};

// Asks the server of the display name (DISPLAY's form: [protocol/][host]:number[.screen])
// for a connection, waiting at most timeoutMs for its answer.
XSetupAnswer AskXServer(const std::string& display, int timeoutMs);

}  // namespace plat
