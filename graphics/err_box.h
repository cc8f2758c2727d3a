// Error boxes: shown through the video layer's message box (in full screen the
// graphics layer's own box takes over once it exists).
#pragma once

int ErrBoxEx(const char* lpText, const char* lpCaption, int nType);
int ErrBox(const char* lpText);
int ErrBoxF(const char* lpFormat, ...) __attribute__((format(printf, 1, 2)));
int DebugErrBoxF(const char* lpFormat, ...) __attribute__((format(printf, 1, 2)));
void MemoryErrQuit();
// Makes the foundation's error-box hook show boxes through ErrBox.
void InstallErrorBoxHook();

// The full-screen box of the graphics layer; null until that box exists (the
// layer's message box is used meanwhile).
using DDMesBoxFunc = int (*)(const char* lpText, const char* lpCaption, int nType);
void SetDDMesBox(DDMesBoxFunc func);
