// A write into a pipe whose reader has gone (the error output piped into a
// program that ended, as in `game ... 2>&1 | head`, or a log pipe that died)
// fails with an error instead of ending the process: the text is lost, the
// program goes on and closes in order when it is asked to. Every writer of the
// error output, the report and the player's files then sees a failed write, as
// it sees a full disk.
#pragma once

namespace plat {

// For the rest of the process's life; called first thing in main. A program
// this one starts gets SIGPIPE back as this one was given it.
void IgnoreClosedPipes();
// True when IgnoreClosedPipes made SIGPIPE ignored, false when it was ignored
// already (the program that started this one ignored it) or the call was not
// made: a program started from this one gets SIGPIPE's default action back
// only in the first case.
bool ClosedPipesIgnoredByThisProgram();

}  // namespace plat
