// The ogg music player: one player object of the outside ogg library ("Vox.dll",
// loaded at run time) per music slot, one file playing at a time.
#pragma once

#include "platform/audio/library.h"
#include "platform/audio/vox.h"
#include "sound/bgm/bgm_names.h"

class cOggPlayer {
 public:
  cOggPlayer() = default;
  ~cOggPlayer() { Release(); }
  cOggPlayer(const cOggPlayer&) = delete;
  cOggPlayer& operator=(const cOggPlayer&) = delete;

  // Loads the library and its factory; 0 (after the box "oggの初期化に失敗！") when
  // either is missing.
  int Init();
  // Makes n player objects; 0 when one cannot be made (the program then ends).
  int SetCount(int n);
  // Plays the named file in the slot; 1 when it plays.
  int Play(int slot, const cOggName* name, int loop, int volume);
  // Stops the playing object; none plays afterwards.
  void Stop();
  void SetVolume(int slot, float volume);
  // Deletes every object and frees the library.
  void Release();

  int PlayingSlot() const { return m_nPlaying; }
  plat::Vox* Object(int slot) const;

 private:
  using CreateVoxFn = plat::Vox* (*)();
  void DeleteObjects();

  plat::Vox** m_lpVox = nullptr;
  int m_nCount = 0;
  int m_nPlaying = -1;
  plat::HMODULE m_hLib = nullptr;
  CreateVoxFn m_lpCreateVox = nullptr;
};
