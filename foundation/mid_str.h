// A piece of a byte string by start and length.
#pragma once

#include <string>

// Texts are worked through a buffer of this many bytes: at most one less
// are taken from the input.
inline constexpr int kMidStrBuffer = 5120;

// The bytes of text from start, length of them (-1: to the end). A negative
// start shortens the length by as much and starts at 0 (a length falling
// below 0 thereby runs to the end); a start past the end or a length of 0
// gives an empty text; a length past the end stops at the end. Only the
// first 5,119 bytes of the text are looked at.
std::string MidStr(const std::string& text, int start, int length);
