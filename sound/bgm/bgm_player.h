// The music manager: knows the music files by number, chooses for each number
// the ogg or the MIDI player by the file's extension (neither known: ogg first,
// then MIDI), and lets one piece of music sound at a time. MIDI goes to the
// outside MIDI player, or to the program's own stream players when that player's
// library or device is not available.
#pragma once

#include <memory>

#include "foundation/containers.h"
#include "sound/bgm/bgm_names.h"
#include "sound/bgm/ggs_player.h"
#include "sound/bgm/midi_stream_list_base.h"
#include "sound/bgm/ogg_player.h"

class cBgmPlayer {
 public:
  enum Kind { kKindNone = 0, kKindOgg = 1, kKindMidi = 2 };

  // Starts with the program's own stream players (cMidiStreamList).
  cBgmPlayer();
  ~cBgmPlayer();
  cBgmPlayer(const cBgmPlayer&) = delete;
  cBgmPlayer& operator=(const cBgmPlayer&) = delete;

  // Replaces the stream players (owned), used when the outside MIDI player
  // cannot be opened. Set before Init; without them such MIDI stays silent.
  void SetStreamList(std::unique_ptr<cMidiStreamListBase> streams);

  // 1 on success; 0 when the ogg library cannot be used (music then stays off).
  int Init(int slots, cOggName* oggNames, cBgmName* midiNames, int count, int directMusic);
  void SetSlots(int slots);
  // Sets a number's file and volume percent; 1 when the extension tells the kind.
  int SetFile(int number, const char* fileName, int volume);
  // Plays a number in a slot; 1 when something plays (or it already plays).
  int Play(int slot, int number, int loop, int stopMode, int force);
  void Stop();
  void Release();

  bool IsInitialised() const { return m_bInit; }
  bool UsesOutsideMidi() const { return m_bGgs; }
  int CurrentNumber() const { return m_nCurrent; }
  int KindOf(int number) const;
  int SlotKind(int slot) const;
  cOggPlayer& OggPlayer() { return m_cOgg; }
  cGgsPlayer& GgsPlayer() { return m_cGgs; }

 private:
  int PlayOgg(int slot, int number, int loop);
  int PlayMidi(int slot, int number, int loop);
  void StopMidi(int pause);

  bool m_bInit = false;
  cOggPlayer m_cOgg;
  cOggName* m_lpOggNames = nullptr;
  cBgmName* m_lpMidiNames = nullptr;
  bool m_bGgs = false;
  cGgsPlayer m_cGgs;
  std::unique_ptr<cMidiStreamListBase> m_lpStreams;
  int m_nCurrent = -1;
  cVector<int> m_vKind;
  cVector<int> m_vSlotKind;
};
