// A standard MIDI file (format 0 or 1) turned into one list of events timed in
// output frames, with every tempo change applied. Reads stay inside the file's
// bytes; a track that ends early ends there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct SmfEvent {
  double frame;          // when it sounds, in frames of the audio output
  uint32_t shortMsg;     // channel message (status | d1 << 8 | d2 << 16), 0 for sysex
  uint32_t sysexOffset;  // system-exclusive bytes (with the leading F0/F7) in the song's pool
  uint32_t sysexSize;
};

struct SmfSong {
  std::vector<SmfEvent> events;  // in play order
  std::vector<uint8_t> sysex;
  double lengthFrames = 0;       // the latest end of track
};

// Parses the bytes of a file; false (and why, in English) when they are no
// standard MIDI file of format 0 or 1.
bool ParseSmf(const std::vector<uint8_t>& bytes, SmfSong* song, std::string* error);

}  // namespace plat
