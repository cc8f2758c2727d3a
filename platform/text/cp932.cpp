/*
 * Decodes CP932 through a table built once, at the first lookup, by putting single bytes and
 * lead/trail pairs through iconv. The text decoder steps forward by the number of bytes each
 * lookup reports. A zero in the table means no character, which comes out as a question mark
 * unless the byte really is NUL.
 */
#include "platform/text/cp932.h"

#include <iconv.h>

#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/text/utf8.h"

namespace plat {
namespace {

bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool IsTrail(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// Code points of every byte and every double-byte pair, filled once from iconv.
struct Table {
  // A lead byte standing alone keeps 0 here.
  std::array<uint32_t, 256> single{};
  std::vector<uint32_t> pairs = std::vector<uint32_t>(65536, 0);  // index lead << 8 | trail
};

// Gives 0 when iconv refuses the bytes, leaves some unread or yields anything but one code point.
uint32_t ConvertOne(iconv_t cd, const unsigned char* bytes, size_t length) {
  char in[2] = {char(bytes[0]), length > 1 ? char(bytes[1]) : char(0)};
  unsigned char out[8];
  char* inPtr = in;
  char* outPtr = reinterpret_cast<char*>(out);
  size_t inLeft = length, outLeft = sizeof out;
  // Puts the shared descriptor back in its initial state, so that a refused pair cannot affect the
  // next one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0) return 0;
  if (sizeof out - outLeft != 4) return 0;  // exactly one code point
  // Little-endian: 42 30 00 00 becomes 0x3042.
  return uint32_t(out[0]) | uint32_t(out[1]) << 8 | uint32_t(out[2]) << 16 | uint32_t(out[3]) << 24;
}

const Table& GetTable() {
  static std::unique_ptr<Table> table;
  static std::once_flag once;
  std::call_once(once, [] {
    table = std::make_unique<Table>();
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    // Without iconv's table only ASCII and the half-width katakana are known, the latter by
    // offset: 0xB1 gives 0xFF61 + 0x10 = 0xFF71. Pairs stay 0.
    if (cd == iconv_t(-1)) {
      for (int c = 0; c < 0x80; ++c) table->single[c] = uint32_t(c);
      for (int c = 0xA1; c <= 0xDF; ++c) table->single[c] = uint32_t(0xFF61 + c - 0xA1);
      return;
    }
    for (int c = 0; c < 256; ++c) {
      unsigned char b = static_cast<unsigned char>(c);
      if (!IsLead(b)) table->single[c] = ConvertOne(cd, &b, 1);
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!IsLead(static_cast<unsigned char>(lead))) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        if (!IsTrail(static_cast<unsigned char>(trail))) continue;
        unsigned char pair[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
        table->pairs[lead << 8 | trail] = ConvertOne(cd, pair, 2);
      }
    }
    iconv_close(cd);
  });
  return *table;
}

}  // namespace

uint32_t Cp932CharToUnicode(const char* text, int avail, int* used) {
  const Table& table = GetTable();
  auto lead = static_cast<unsigned char>(text[0]);
  // Needs avail of at least 1. A lead byte at the end, or before a byte that is no trail, is used
  // up alone, so the following byte is still read as itself.
  if (avail >= 2 && IsLead(lead) && IsTrail(static_cast<unsigned char>(text[1]))) {
    *used = 2;
    return table.pairs[lead << 8 | static_cast<unsigned char>(text[1])];
  }
  *used = 1;
  return table.single[lead];
}

std::string Cp932TextToUtf8(const char* text, int length) {
  std::string out;
  for (int i = 0; i < length;) {
    int used = 1;
    uint32_t cp = Cp932CharToUnicode(text + i, length - i, &used);
    if (cp == 0 && text[i] != 0) cp = '?';
    AppendUtf8(out, cp);
    i += used;
  }
  return out;
}

}  // namespace plat
