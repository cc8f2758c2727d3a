// The error output of a run that can show no box (headless, no display, SDL's
// dummy video driver): what the box would have said, for the person at the
// terminal. The game's texts are CP932; the terminal reads UTF-8.
#pragma once

#include <string>

namespace plat {

// Writes the CP932 text converted to UTF-8 (characters with no Unicode form
// become '?'), and a line feed, to the error output. Text that is no CP932 but
// is UTF-8 (a name kept in its raw bytes) is written as it is.
void WriteErrorLine(const std::string& cp932);
// Writes UTF-8 text as it is (text that CP932 cannot hold), and a line feed.
void WriteErrorLineUtf8(const std::string& utf8);

}  // namespace plat
