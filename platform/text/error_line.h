// The error output of a run that can show no box (headless, no display, SDL's
// dummy video driver): what the box would have said, for the person at the
// terminal. The game's texts are CP932; the terminal reads UTF-8.
#pragma once

#include <string>

namespace plat {

// Writes the game text as it is shown (ShownGameText: names kept in their raw
// bytes as they were typed or listed, the rest read as CP932), and a line
// feed, to the error output.
void WriteErrorLine(const std::string& cp932);
// Writes UTF-8 text as it is (text that CP932 cannot hold), and a line feed.
void WriteErrorLineUtf8(const std::string& utf8);

}  // namespace plat
