// Sound files made by the tests: an Ogg Vorbis tone encoded at run time, a
// little-endian byte builder for hand-written wave and MIDI files, and the
// audio output opened on the null back end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// Writes a sine tone of the given length, frequency and amplitude (0..1).
void WriteOggTone(const std::filesystem::path& file, double seconds, double frequency,
                  double amplitude = 0.5, int rate = 48000, int channels = 2);

// Bytes written by hand, little- or big-endian.
struct Bytes {
  std::string data;
  Bytes& Str(const std::string& s) { data += s; return *this; }
  Bytes& U8(int v) { data += static_cast<char>(v); return *this; }
  Bytes& Le16(uint32_t v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
  Bytes& Le32(uint32_t v) { return Le16(v & 0xFFFF).Le16(v >> 16); }
  Bytes& Be16(uint32_t v) { return U8((v >> 8) & 0xFF).U8(v & 0xFF); }
  Bytes& Be32(uint32_t v) { return Be16(v >> 16).Be16(v & 0xFFFF); }
};

// Largest absolute sample in a range of interleaved stereo frames.
float Peak(const std::vector<float>& frames, size_t firstFrame, size_t endFrame);

}  // namespace testing_support
