// Our own stand-in for the outside MIDI file player: the functions of its table
// that the program calls, playing standard MIDI files on the one synthesizer.
// The program reaches them by name through LoadLibrary and GetProcAddress
// (platform/audio/library.h) as "GGS4OpenDevice", "GGS4Play" and so on.
#pragma once

#include "platform/core/handles.h"

namespace plat {

// Results: 0 success, otherwise one of these.
inline constexpr int GGSERROR_NO_DEVICE = 1;     // the synthesizer cannot be used
inline constexpr int GGSERROR_DEVICE_CLOSED = 2; // OpenDevice was not called
inline constexpr int GGSERROR_FILE = 3;          // the file cannot be read
inline constexpr int GGSERROR_NOT_SMF = 4;       // the file is no standard MIDI file
inline constexpr int GGSERROR_NO_ITEM = 5;       // no file under that list id

// Option bit of GGS4Play.
inline constexpr int GGSPLAY_LOOP = 1;

// Any device id opens the one synthesizer; the window is not used.
int GGS4OpenDevice(int deviceId, HWND window);
void GGS4CloseDevice();
// Reads a file (a game path, found through the file layer) into the list under id.
int GGS4AddListFromFileA(const char* fileName, int option, int id);
int GGS4DeleteListItem(int id);
void GGS4ClearList();
// Plays the list item from its start; GGSPLAY_LOOP repeats it without end.
int GGS4Play(int option, int id, int skipBeginning, int skipEnding, int loopTime);
// Stops and rewinds (the fade-out time is not used).
void GGS4Stop(int fadeOutTime);
void GGS4Pause();
void GGS4Restart();
// -127 (silent) .. 0 (full); the gain follows the MIDI volume curve ((v + 127) / 127)^2.
void GGS4SetMasterVolume(int volume);

// For tests: whether a song sounds (not stopped, not paused).
bool GgsIsPlaying();

}  // namespace plat
