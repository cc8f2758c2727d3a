// What the music manager asks of the program's own MIDI stream players, which
// take over when the outside MIDI player cannot be used. The stream player list
// derives from this.
#pragma once

class cMidiStreamListBase {
 public:
  virtual ~cMidiStreamListBase() = default;
  // Sizes the slot array; new slots are empty.
  virtual void SetSlots(int slots) = 0;
  // Replaces the players by one for the file in the slot and starts it; 1 on success.
  virtual int Play(int slot, const char* fileName, int loop) = 0;
  // Stops and rewinds (pause 0) or pauses (nonzero) every player.
  virtual void Stop(int pause) = 0;
  // Deletes every player and empties the slots.
  virtual void Clear() = 0;
};
