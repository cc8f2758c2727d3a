// Ogg Vorbis encoding of generated sound, shared by the demo's music and the tests.
#pragma once

#include <functional>
#include <string>

namespace builder {

// Encodes `frames` frames at `rate` Hz; every channel carries sample(frame).
// The same arguments give the same bytes.
std::string EncodeOgg(int channels, int rate, float quality, int serial, long frames,
                      const std::function<float(long frame)>& sample);

}  // namespace builder
