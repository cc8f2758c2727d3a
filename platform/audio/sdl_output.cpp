// The SDL2 audio device: stereo float at 48 kHz, 1024 frames a buffer; SDL converts
// when the driver wants another format.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

#include "platform/audio/audio.h"
#include "platform/audio/output.h"

namespace plat {
namespace {

SDL_AudioDeviceID g_device = 0;

void Callback(void*, Uint8* stream, int len) {
  MixFrames(reinterpret_cast<float*>(stream),
            len / static_cast<int>(sizeof(float) * kAudioChannels));
}

// At exit the device stops before the program's objects and libraries go: its
// thread would otherwise go on mixing sources that no longer exist.
void CloseAtExit() { AudioClose(); }

}  // namespace

bool SdlAudioOpen(std::string* why) {
  static const bool closeAtExit = std::atexit(CloseAtExit) == 0;
  (void)closeAtExit;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *why = std::string("audio: ") + SDL_GetError();
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kAudioRate;
  want.format = AUDIO_F32SYS;
  want.channels = kAudioChannels;
  want.samples = kAudioMaxFrames;
  want.callback = Callback;
  SDL_AudioSpec have{};
  g_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (g_device == 0) {
    *why = std::string("audio device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(g_device, 0);
  return true;
}

void SdlThreadEnd() { SDL_TLSCleanup(); }

void SdlAudioClose() {
  if (g_device == 0) return;
  SDL_CloseAudioDevice(g_device);
  g_device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace plat
