// The outside MIDI player's functions, looked up by name when its library
// ("GuruGuruSMF4.dll") is loaded. A missing function does nothing; the calls the
// program relies on then fail with kGgsMissing.
#pragma once

#include "platform/core/handles.h"

inline constexpr int kGgsMissing = 15;

// Loads the library and looks its functions up (once); false when it is missing.
bool GgsLoad();
// Frees the library; the next GgsLoad loads it again.
void GgsFree();

int Ggs_OpenDevice(int deviceId, plat::HWND window);
void Ggs_CloseDevice();
int Ggs_AddListFromFileA(const char* fileName, int option, int id);
void Ggs_SetMasterVolume(int volume);
int Ggs_Play(int option, int id, int skipBeginning, int skipEnding, int loopTime);
void Ggs_Stop(int fadeOutTime);
void Ggs_Pause();
