// The project's sound effects by number: 0 to 16 the system sounds named by
// System.dat, then 16 + k the sound of record k of the sound database (record
// 0 has none), as many numbers as the database has records plus 16.
//
// The system sounds are loaded at start-up into g_SoundBuffers (their files in
// g_SoundEntries), where the scenes' cursor sounds find them. A database sound
// is loaded the first time it is played: a sound list of any length costs
// nothing for the sounds a game never plays, and a file that cannot be read is
// reported once, when it is first played.
#pragma once

// After DS_Init: the system sounds' list and buffers, loaded at the volume
// (hundredths of a decibel, 0 = full).
void LoadSystemSounds(int volume);
// Plays sound `number` once from its start, loading it first when needed. A
// number outside the list takes the bad-index path and plays sound 0.
void PlaySoundNumber(int number);
// Sets every copy of every sound loaded so far to the volume.
void SetLoadedSoundVolumes(int volume);
// Releases the database sounds loaded so far and forgets them (the system
// sounds go with DS_End).
void ReleasePlayedSounds();
