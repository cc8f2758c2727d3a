// The music manager's handle on the outside MIDI player.
#pragma once

class cGgsPlayer {
 public:
  // Loads the library (once) and opens its device: -1100 with the DirectMusic
  // setting, else -1. 1 on success.
  int Open(int directMusic);
  // Registers the file under the list id and plays it; 1 when it starts.
  int Play(int listId, const char* fileName, int loop, int volume);
  // Pauses (nonzero) or stops (0).
  void Stop(int pause);
  // Closes the device and frees the library.
  void Close();

  int ListId() const { return m_nListId; }
  int MasterVolume() const { return m_nMasterVolume; }

 private:
  int m_nListId = 0;
  int m_nMasterVolume = 0;
};
