/*
 * Encodes a sine tone to Ogg in memory and writes it out in one go, and finds the loudest sample
 * in a stretch of interleaved stereo sound.
 */
#include "support/audio_files.h"

#include "tools/builder/media/ogg_encode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace testing_support {

void WriteOggTone(const std::filesystem::path& file, double seconds, double frequency,
                  double amplitude, int rate, int channels) {
  std::string bytes = builder::EncodeOgg(
      channels, rate, 0.4f, 1, static_cast<long>(seconds * rate), [&](long frame) {
        return static_cast<float>(amplitude * std::sin(2 * M_PI * frequency * frame / rate));
      });
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) throw std::runtime_error("cannot write " + file.string());
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
}

float Peak(const std::vector<float>& frames, size_t firstFrame, size_t endFrame) {
  float peak = 0;
  // Two floats make one frame, so 10 floats hold 5 frames and a range of 2 to 9 reads samples 4 to
  // 9. A range left empty gives 0.
  endFrame = std::min(endFrame, frames.size() / 2);
  for (size_t i = firstFrame * 2; i < endFrame * 2; ++i) peak = std::max(peak, std::fabs(frames[i]));
  return peak;
}

}  // namespace testing_support
