// Reading a text the program wrote (its report, its error output, a digest):
// its lines, and how often a part of it occurs.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// The text's lines, without their line ends (a line feed, or a carriage
// return and a line feed as in the report).
std::vector<std::string> Lines(const std::string& text);

// How many times the part occurs in the text, overlapping ones included.
int Count(const std::string& text, const std::string& part);

// A text of the game's (CP932) as the error output has it: in UTF-8.
std::string AsErrorOutput(const std::string& cp932);

}  // namespace testing_support
