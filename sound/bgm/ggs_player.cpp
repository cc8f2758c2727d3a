/*
 * Drives the outside MIDI player: Open loads the library and its device, Play registers and starts
 * one file, Close undoes Open.
 */
#include "sound/bgm/ggs_player.h"

#include <algorithm>
#include <string>

#include "foundation/paths.h"
#include "sound/bgm/ggs_binding.h"

int cGgsPlayer::Open(int directMusic) {
  if (!GgsLoad()) return 0;
  if (Ggs_OpenDevice(directMusic ? -1100 : -1, nullptr) == 0) return 1;
  GgsFree();  // no device: the library is of no use
  return 0;
}

int cGgsPlayer::Play(int listId, const char* fileName, int loop, int volume) {
  Stop(1);
  std::string ext;
  if (!GetExt(ext, fileName) || ext != "mid") return 0;
  if (Ggs_AddListFromFileA(fileName, 0, listId) != 0) return 0;
  // 100 percent is 0, 0 percent is -127.
  volume = std::clamp(volume, 0, 100);
  // The product is cut toward zero: 50 percent gives 63 - 127 = -64.
  m_nMasterVolume = static_cast<int>(volume * 1.27) - 127;
  Ggs_SetMasterVolume(m_nMasterVolume);
  if (Ggs_Play(loop ? 1 : 0, listId, 0, 0, 0) != 0) return 0;
  // Set only after a successful start, so a failed Play leaves the earlier id.
  m_nListId = listId;
  return 1;
}

void cGgsPlayer::Stop(int pause) {
  if (pause)
    Ggs_Pause();
  else
    Ggs_Stop(0);
}

void cGgsPlayer::Close() {
  Ggs_CloseDevice();
  GgsFree();
}
