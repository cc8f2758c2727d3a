// Small standard MIDI files written by hand for the tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace smf_fixtures {

using Bytes = std::vector<uint8_t>;

inline void PutBe(Bytes& out, uint32_t value, int size) {
  for (int i = size - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// "MTrk", the length, then the events as given (the caller writes the end of track).
inline Bytes TrackChunk(const Bytes& events) {
  Bytes out = {'M', 'T', 'r', 'k'};
  PutBe(out, static_cast<uint32_t>(events.size()), 4);
  out.insert(out.end(), events.begin(), events.end());
  return out;
}

// A whole file: header with format, track count and division, then the chunks.
inline Bytes SmfFile(int format, int division, std::initializer_list<Bytes> tracks,
                     int trackCount = -1) {
  Bytes out = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
  PutBe(out, format, 2);
  PutBe(out, trackCount >= 0 ? trackCount : static_cast<int>(tracks.size()), 2);
  PutBe(out, division, 2);
  for (const Bytes& t : tracks) {
    Bytes chunk = TrackChunk(t);
    out.insert(out.end(), chunk.begin(), chunk.end());
  }
  return out;
}

inline std::string AsString(const Bytes& b) { return std::string(b.begin(), b.end()); }

}  // namespace smf_fixtures
