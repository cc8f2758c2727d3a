// Our own stand-in for the outside ogg player: objects made by CreateVox (reached
// by name through LoadLibrary and GetProcAddress as "CreateVox") that stream one
// Ogg Vorbis file each through the mixer.
#pragma once

#include <cstdint>

namespace plat {

class Vox {
 public:
  // Opens a file (a game path, found through the file layer); false when it is no
  // readable Ogg Vorbis file. Closes what was open and resets the volume to 1.0.
  virtual bool Open(const char* fileName) = 0;
  // Starts or resumes playing.
  virtual bool Play() = 0;
  // Stops and rewinds.
  virtual bool Stop() = 0;
  virtual bool Close() = 0;
  // How often the file plays again after its end: 0 once, 0x7FFFFFFF without end.
  virtual bool SetLoop(int32_t count) = 0;
  virtual bool IsPlaying() = 0;
  // 0.0 (silent) .. 1.0 (full), a linear gain.
  virtual bool SetVolume(float volume) = 0;
  virtual float GetVolume() = 0;
  virtual bool Pause() = 0;
  // Destroys the object.
  virtual void Delete() = 0;

 protected:
  virtual ~Vox() = default;
};

inline constexpr int32_t kVoxLoopForever = 0x7FFFFFFF;

// The factory; never null (an allocation failure throws as any other).
Vox* CreateVox();

}  // namespace plat
