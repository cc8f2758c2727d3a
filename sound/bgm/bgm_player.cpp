/*
 * Plays numbered music through an ogg player or one of two MIDI routes. Init picks the MIDI route
 * once, in m_bGgs, and later MIDI calls follow that flag. SetFile records each number's file,
 * volume and kind, and Play uses the kind to choose the player, then silences the other one. Init
 * must succeed before the other calls have any effect.
 */
#include "sound/bgm/bgm_player.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/log.h"
#include "foundation/paths.h"
#include "platform/audio/audio.h"
#include "sound/midi/midi_stream_list.h"
#include "sound/sound_output.h"

namespace {

template <size_t N>
void CopyName(char (&dst)[N], const char* src) {
  // A name that is too long is cut to N - 1 characters and still terminated; going through "%s"
  // keeps a percent sign in the name literal.
  std::snprintf(dst, N, "%s", src);
}

}  // namespace

cBgmPlayer::cBgmPlayer() : m_lpStreams(std::make_unique<cMidiStreamList>()) {}

cBgmPlayer::~cBgmPlayer() {
  if (m_bInit) {
    Stop();
    Release();
  }
}

void cBgmPlayer::SetStreamList(std::unique_ptr<cMidiStreamListBase> streams) {
  m_lpStreams = std::move(streams);
}

int cBgmPlayer::Init(int slots, cOggName* oggNames, cBgmName* midiNames, int count,
                     int directMusic) {
  OpenSoundOutput();
  m_bGgs = m_cGgs.Open(directMusic) != 0;
  if (!m_bGgs) {
    // Silent in the game's own terms; a missing synthesizer or soundfont is worth a line.
    std::string why = plat::AudioLastError();
    if (!why.empty()) WriteReportF("Music : %s", why.c_str());
    if (m_lpStreams) m_lpStreams->Clear();
  }
  // Ogg is required even if MIDI opened, so the MIDI player is closed again and m_bInit stays
  // false.
  if (!m_cOgg.Init()) {
    if (m_bGgs) m_cGgs.Close();
    m_bGgs = false;
    return 0;
  }
  // Must be set before SetSlots, which otherwise returns at once.
  m_bInit = true;
  SetSlots(slots);
  // The tables are not copied: the caller keeps them alive, with at least count entries each.
  m_lpOggNames = oggNames;
  m_lpMidiNames = midiNames;
  m_vKind.assign(count > 0 ? count : 0, kKindNone);
  return 1;
}

void cBgmPlayer::SetSlots(int slots) {
  if (!m_bInit) return;
  if (!m_bGgs && m_lpStreams) m_lpStreams->SetSlots(slots);
  m_cOgg.SetCount(slots);
  m_vSlotKind.assign(slots > 0 ? slots : 0, kKindNone);
}

int cBgmPlayer::KindOf(int number) const {
  return number >= 0 && number < m_vKind.Count() ? m_vKind[number] : kKindNone;
}

int cBgmPlayer::SlotKind(int slot) const {
  return slot >= 0 && slot < m_vSlotKind.Count() ? m_vSlotKind[slot] : kKindNone;
}

int cBgmPlayer::SetFile(int number, const char* fileName, int volume) {
  if (!m_bInit) return 1;
  if (number < 0 || number >= m_vKind.Count()) {
    m_vKind.At(number);  // the bad index is reported
    return 0;
  }
  std::string name = fileName ? fileName : "";
  std::string ext;
  // A name without an extension is emptied and falls through to the last branch, which clears both
  // table entries and returns 0.
  if (!GetExt(ext, name)) {
    name.clear();
    volume = 0;
  }
  cOggName& ogg = m_lpOggNames[number];
  cBgmName& midi = m_lpMidiNames[number];
  // Only all-lower and all-upper spellings match; "Mid" is treated as an unknown kind.
  if (ext == "mid" || ext == "MID") {
    ChangeExt(name, name, "mid");
    CopyName(midi.szFileName, name.c_str());
    midi.nVolume = volume;
    m_vKind.At(number) = kKindMidi;
    return 1;
  }
  if (ext == "ogg" || ext == "OGG") {
    CopyName(ogg.szFileName, name.c_str());
    ogg.nVolume = volume;
    m_vKind.At(number) = kKindOgg;
    return 1;
  }
  // With an unknown extension both tables get the name, so Play can try it as ogg and then as
  // MIDI.
  CopyName(ogg.szFileName, name.c_str());
  ogg.nVolume = volume;
  CopyName(midi.szFileName, name.c_str());
  midi.nVolume = volume;
  m_vKind.At(number) = kKindNone;
  return 0;
}

int cBgmPlayer::PlayOgg(int slot, int number, int loop) {
  cOggName& ogg = m_lpOggNames[number];
  return m_cOgg.Play(slot, &ogg, loop, ogg.nVolume);
}

int cBgmPlayer::PlayMidi(int slot, int number, int loop) {
  cBgmName& midi = m_lpMidiNames[number];
  if (m_bGgs) return m_cGgs.Play(slot, midi.szFileName, loop, midi.nVolume);
  return m_lpStreams ? m_lpStreams->Play(slot, midi.szFileName, loop) : 0;
}

void cBgmPlayer::StopMidi(int pause) {
  if (m_bGgs)
    m_cGgs.Stop(pause);
  else if (m_lpStreams)
    m_lpStreams->Stop(pause);
}

int cBgmPlayer::Play(int slot, int number, int loop, int stopMode, int force) {
  if (!m_bInit) return 1;
  // Without force, asking for the current number leaves the music as it is, even if SetFile has
  // since changed its file.
  if (number == m_nCurrent && !force) return 1;
  if (number < 0 || number >= m_vKind.Count() || slot < 0 || slot >= m_vSlotKind.Count()) {
    if (number < 0 || number >= m_vKind.Count()) m_vKind.At(number);
    else m_vSlotKind.At(slot);  // the bad index is reported
    return 0;
  }
  m_nCurrent = number;
  int kind = m_vKind.At(number);
  if (kind != kKindMidi && PlayOgg(slot, number, loop)) {
    m_vSlotKind.At(slot) = kKindOgg;
    // stopMode reaches the MIDI player only for a number of unknown kind; a known ogg passes 0.
    StopMidi(kind == kKindNone ? stopMode : 0);
    return 1;
  }
  if (kind != kKindOgg && PlayMidi(slot, number, loop)) {
    m_vSlotKind.At(slot) = kKindMidi;
    m_cOgg.Stop();
    return 1;
  }
  m_vSlotKind.At(slot) = kKindNone;
  // Forgetting the number lets the next request for it try again instead of returning early.
  m_nCurrent = -1;
  m_cOgg.Stop();
  StopMidi(0);
  return 0;
}

void cBgmPlayer::Stop() {
  if (!m_bInit) return;
  StopMidi(0);
  m_cOgg.Stop();
}

void cBgmPlayer::Release() {
  if (!m_bInit) return;
  m_cOgg.Release();
  // m_bGgs still has to tell which MIDI route to shut down, so it is cleared only afterwards.
  if (m_bGgs)
    m_cGgs.Close();
  else if (m_lpStreams)
    m_lpStreams->Clear();
  m_bGgs = false;
  m_bInit = false;
}
