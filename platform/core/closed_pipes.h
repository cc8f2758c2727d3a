// A write into a pipe whose reader has gone (the error output piped into a
// program that ended, as in `game ... 2>&1 | head`, or a log pipe that died)
// fails with an error instead of ending the process: the text is lost, the
// program goes on and closes in order when it is asked to. Every writer of the
// error output, the report and the player's files then sees a failed write, as
// it sees a full disk.
#pragma once

namespace plat {

// For the rest of the process's life, and in what the process forks; called
// first thing by the game's entry (app/startup/process_start.h). Of the
// programs this one starts, only the file manager, which it starts itself
// (platform/window/shell_open.h), gets SIGPIPE back as this one was given it.
// A program that a library starts on its own (the session bus the D-Bus
// library may launch for SDL, a sound server the sound library may start) is
// started by that library's code, which may leave SIGPIPE ignored.
void IgnoreClosedPipes();
// True when IgnoreClosedPipes made SIGPIPE ignored, false when it was ignored
// already (the program that started this one ignored it) or the call was not
// made: the file manager gets SIGPIPE's default action back only in the first
// case.
bool ClosedPipesIgnoredByThisProgram();

}  // namespace plat
