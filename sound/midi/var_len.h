// Variable-length quantities of standard MIDI files: 7 bits a byte, most
// significant first, the high bit set on every byte but the last, at most 4
// bytes (values below 2^28).
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr uint32_t kVarLenMax = 0x0FFFFFFF;

// Reads one quantity from at most `available` bytes (never more than 4).
// Returns the number of bytes read, or 0 when the quantity does not end
// within them (four continuation bytes, or the data ends first).
int ReadVarLen(const uint8_t* bytes, uint32_t* value, size_t available = 4);

// Writes value (kept to 28 bits) and returns the number of bytes written (1..4).
int WriteVarLen(uint8_t* buffer, uint32_t value);
