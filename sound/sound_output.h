// The audio output shared by sound effects and music: opened by whichever starts
// first, on a thread of its own, so that the start goes on while the device is
// found. Sounds and music played meanwhile wait in the mixer and sound once it
// is open. Without a device the game goes on silent; the reason is reported
// once, for sounds and music alike ("Sound : ..." and "Music : ..."), and no
// second open is tried in the run.
#pragma once

// True while the output is open or being opened; false once it failed.
bool OpenSoundOutput();
// Has failed called (once, on the opening thread, after the report's lines) when
// the open under way fails. False when it has failed already: the caller
// reports that itself.
bool WhenSoundOutputFails(void (*failed)());
