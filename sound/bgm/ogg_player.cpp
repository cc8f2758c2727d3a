/*
 * Plays ogg files through objects made by a factory function of an outside library. Init must find
 * the factory before SetCount can fill the slots, and Play then works on the object of its slot.
 * m_nPlaying holds the slot last started, or -1, so Stop knows which object to stop.
 */
#include "sound/bgm/ogg_player.h"

#include <algorithm>
#include <new>

#include "foundation/fatal.h"
#include "foundation/log.h"

namespace {

void MemoryErrQuit() {
  WriteReport("メモリが不足しています！");
  ShowErrorBox("メモリが不足しています！");
  FatalQuit();
}

}  // namespace

int cOggPlayer::Init() {
  if (!m_hLib) m_hLib = plat::LoadLibrary("Vox.dll");
  m_lpCreateVox =
      m_hLib ? reinterpret_cast<CreateVoxFn>(plat::GetProcAddress(m_hLib, "CreateVox")) : nullptr;
  if (!m_lpCreateVox) {
    WriteReport("oggの初期化に失敗！");
    ShowErrorBox("oggの初期化に失敗！");
    return 0;
  }
  return 1;
}

int cOggPlayer::SetCount(int n) {
  Stop();
  DeleteObjects();
  // A count of 0 or less just leaves the slots empty and succeeds; a positive count needs the
  // factory.
  if (!m_lpCreateVox || n <= 0) return n <= 0 ? 1 : 0;
  m_lpVox = new (std::nothrow) plat::Vox*[n]();
  if (!m_lpVox) {
    MemoryErrQuit();
    return 0;
  }
  // Set before the loop; the array starts zeroed, so DeleteObjects can also clear a partly filled
  // one.
  m_nCount = n;
  for (int i = 0; i < n; ++i) {
    m_lpVox[i] = m_lpCreateVox();
    if (!m_lpVox[i]) {
      MemoryErrQuit();
      return 0;
    }
  }
  return 1;
}

plat::Vox* cOggPlayer::Object(int slot) const {
  return slot >= 0 && slot < m_nCount ? m_lpVox[slot] : nullptr;
}

int cOggPlayer::Play(int slot, const cOggName* name, int loop, int volume) {
  if (!name || name->szFileName[0] == '\0') return 0;
  plat::Vox* vox = Object(slot);
  if (!vox) return 0;
  // A bad name or slot has returned by now and leaves the current music playing; a file that fails
  // to open does not.
  Stop();
  vox->Close();
  if (!vox->Open(name->szFileName)) return 0;
  volume = std::clamp(volume, 0, 100);
  if (volume < 100) vox->SetVolume(static_cast<float>(volume * 0.01));
  vox->SetLoop(loop ? plat::kVoxLoopForever : 0);
  vox->Play();
  m_nPlaying = slot;
  return 1;
}

void cOggPlayer::Stop() {
  if (plat::Vox* vox = Object(m_nPlaying)) vox->Stop();
  m_nPlaying = -1;
}

void cOggPlayer::SetVolume(int slot, float volume) {
  if (plat::Vox* vox = Object(slot)) vox->SetVolume(volume);
}

void cOggPlayer::DeleteObjects() {
  for (int i = 0; i < m_nCount; ++i)
    if (m_lpVox[i]) m_lpVox[i]->Delete();
  delete[] m_lpVox;
  m_lpVox = nullptr;
  m_nCount = 0;
  m_nPlaying = -1;
}

void cOggPlayer::Release() {
  // The objects come from the library, so they go before it is unloaded.
  DeleteObjects();
  if (m_hLib) plat::FreeLibrary(m_hLib);
  m_hLib = nullptr;
  m_lpCreateVox = nullptr;
}
