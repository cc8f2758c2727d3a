// Inside the audio layer: the device back ends and the mixer's entry for them.
#pragma once

#include <string>

namespace plat {

// Mixes frames of every source into out (interleaved stereo float).
void MixFrames(float* out, int frames);

// The SDL2 device: opened with the mixer as its callback; false with the reason
// in why when SDL has no audio device.
bool SdlAudioOpen(std::string* why);
void SdlAudioClose();
// At the end of a thread of ours that called SDL: frees SDL's data of that thread.
void SdlThreadEnd();

}  // namespace plat
