// Inside the audio layer: the device back ends and the mixer's entry for them.
#pragma once

namespace plat {

// Mixes frames of every source into out (interleaved stereo float).
void MixFrames(float* out, int frames);

// The SDL2 device: opened with the mixer as its callback; false and an error text
// when SDL has no audio device.
bool SdlAudioOpen();
void SdlAudioClose();

}  // namespace plat
