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

// The characters whose Shift-JIS form reads back as another (but for the two
// whose form reads back as ASCII, U+00A5 and U+203E).
struct ShiftJisTwin {
  const char8_t* typed;  // no exact Shift-JIS form (UTF-8)
  const char8_t* game;   // what its Shift-JIS form reads back as (UTF-8)
  const char* sjis;      // that form
};
inline constexpr ShiftJisTwin kShiftJisTwins[] = {
    {u8"\u301C", u8"\uFF5E", "\x81\x60"}, {u8"\u2016", u8"\u2225", "\x81\x61"}, {u8"\u2212", u8"\uFF0D", "\x81\x7C"},
    {u8"\u00A2", u8"\uFFE0", "\x81\x91"}, {u8"\u00A3", u8"\uFFE1", "\x81\x92"}, {u8"\u00AC", u8"\uFFE2", "\x81\xCA"},
    {u8"\u2014", u8"\u2015", "\x81\x5C"},
};

}  // namespace testing_support
