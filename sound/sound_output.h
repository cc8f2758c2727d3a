// The audio output shared by sound effects and music: opened by whichever starts
// first. Without a device the game goes on silent; the reason is reported once.
#pragma once

bool OpenSoundOutput();

// Starts loading the MIDI synthesizer and its soundfont in the background, so
// the music player's start (cBgmPlayer::Init) finds it ready or nearly so. Safe
// to skip: the synthesizer is then loaded when music first needs it.
void PrepareMusicSynth();
