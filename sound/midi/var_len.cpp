/*
 * Converts between numbers and the variable-length form of MIDI files.
 */
#include "sound/midi/var_len.h"

int ReadVarLen(const uint8_t* bytes, uint32_t* value, size_t available) {
  uint32_t result = 0;
  size_t limit = available < 4 ? available : 4;
  for (size_t i = 0; i < limit; ++i) {
    result = (result << 7) | (bytes[i] & 0x7F);
    if (!(bytes[i] & 0x80)) {
      *value = result;
      return static_cast<int>(i + 1);
    }
  }
  *value = 0;
  return 0;
}

int WriteVarLen(uint8_t* buffer, uint32_t value) {
  value &= kVarLenMax;
  uint8_t groups[4];
  int count = 0;
  // Runs at least once, so 0 still gives one byte.
  do {
    groups[count++] = value & 0x7F;
    value >>= 7;
  } while (value);
  // The groups were taken lowest first and go out reversed: 200 splits into 48 and 01 and becomes
  // 81 48.
  for (int i = 0; i < count; ++i)
    buffer[i] = groups[count - 1 - i] | (i + 1 < count ? 0x80 : 0);
  return count;
}
