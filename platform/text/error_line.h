// The error output of a run that can show no box (headless, no display, SDL's
// dummy video driver): what the box would have said, for the person at the
// terminal. The game's texts are CP932; the terminal reads UTF-8.
#pragma once

#include <string>

namespace plat {

// Game text as the error output shows it, in UTF-8: names the file layer kept
// in their raw bytes (plat::KeptTextAt) as they were typed or listed, the rest
// read as CP932 (characters with no Unicode form become '?').
std::string ShownGameText(const std::string& text);
// Writes the game text as ShownGameText gives it, and a line feed, to the
// error output.
void WriteErrorLine(const std::string& cp932);
// Writes UTF-8 text as it is (text that CP932 cannot hold), and a line feed.
void WriteErrorLineUtf8(const std::string& utf8);

}  // namespace plat
