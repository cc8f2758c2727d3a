// Text formatting, Shift-JIS helpers and the random range.
// Texts are Shift-JIS (code page 932) byte strings; a double-byte pair is one character.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

// Formatted texts hold at most this many bytes (the buffer is one larger).
inline constexpr int kFormatBufferSize = 5120;

// printf-style formatting into the string (replacing it) or onto its end.
void FormatString(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void AppendFormatString(std::string& out, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// The va_list form both share; the text is cut at 5,119 bytes on a character boundary.
std::string FormatStringV(const char* format, va_list args);

// Cuts the string at its first zero byte; returns the new length.
int StrCutAtNul(std::string& s);

// Lead bytes 0x81-0x9F and 0xE0-0xFC; trail bytes 0x40-0x7E and 0x80-0xFC.
bool IsLeadByte(unsigned char c);
bool IsTrailByte(unsigned char c);
// 1 when the byte at p is a lead byte and the next one a trail byte.
int IsDoubleByte(const char* p);

// Characters in a zero-terminated text: a double-byte pair counts 1, a line feed 0,
// every other byte 1.
int StrCountChars(const char* text);

// Orders two zero-terminated byte strings the way the list screens sort file
// names: ASCII letters compare without case, and when the two texts differ only
// in the case of letters the one with the first lower-case letter comes first;
// every other byte (double-byte characters included) compares by its code.
// Negative, 0 or positive; 0 only for byte-equal texts.
int CompareNames(const char* a, const char* b);

// The longest prefix of text of at most maxBytes bytes that does not split a
// double-byte character.
size_t CutAtCharBoundary(const char* text, size_t length, size_t maxBytes);

// A random integer between a and b, both included, in either order:
// lo + r mod (hi - lo + 1) with r from the run-time generator (0..32767).
int GetRandRange(int a, int b);
