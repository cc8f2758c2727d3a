// The stream players of the music manager, one per music slot.
#pragma once

#include <memory>

#include "foundation/containers.h"
#include "sound/bgm/midi_stream_list_base.h"
#include "sound/midi/midi_stream.h"

class cMidiStreamList : public cMidiStreamListBase {
 public:
  ~cMidiStreamList() override;

  void SetSlots(int slots) override;
  // Pauses and deletes every player, then plays the file in the slot; 1 when
  // it plays. Only ".mid" files; a refused file leaves its player in the slot.
  int Play(int slot, const char* fileName, int loop) override;
  void Stop(int pause) override;
  void Clear() override;

  int Slots() const { return m_vStreams.Count(); }
  // The player of a slot, or null.
  cMidiStream* Stream(int slot) { return m_vStreams.At(slot).get(); }

 private:
  cVector<std::unique_ptr<cMidiStream>> m_vStreams;
  cVector<int> m_vSlotData;  // one per slot, unused by the players
};
