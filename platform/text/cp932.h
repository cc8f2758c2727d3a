// Shift-JIS (code page 932) characters as Unicode code points, for drawing text.
// The table comes from iconv's "CP932" (the Windows code page, not "SHIFT_JIS":
// 0x5C is the backslash, 0x7E the tilde, and the NEC and IBM extensions exist).
#pragma once

#include <cstdint>
#include <string>

namespace plat {

// Code point of the character at text[0..avail): a lead byte followed by a trail
// byte is one double-byte character (*used = 2); any other byte is a character
// of its own (*used = 1). Bytes with no Unicode form give 0.
uint32_t Cp932CharToUnicode(const char* text, int avail, int* used);

// CP932 bytes -> UTF-8 (characters with no Unicode form become '?').
std::string Cp932TextToUtf8(const char* text, int length);

}  // namespace plat
