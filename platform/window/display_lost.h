// The connection to the display (the X server) breaking: the window system's
// library would end the process through exit(), running the exit handlers and
// the destructors of program-wide objects under the game's running threads.
// Instead the handler given here is told (on the thread that found the
// connection broken, the window thread) and, once it returns, the process ends
// at once with kDisplayLostExitCode, without exit handlers or destructors. The
// handler may end threads and save files; it must not touch the display.
#pragma once

namespace plat {

inline constexpr int kDisplayLostExitCode = 4;

// Null puts the window system's own behaviour back.
void SetDisplayLostHandler(void (*handler)());

// An X protocol error ends nothing (x11/x_errors.h): a request refused
// where the program expected no refusal is written here, one line of ASCII
// text a kind (error, request), and so is a fault of the X library the
// program meets, once. Null writes nothing.
void SetXErrorReport(void (*report)(const char* line));

}  // namespace plat
