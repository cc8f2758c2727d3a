// "System.ini": the player's display and replay settings as NAME=VALUE lines,
// read once at start-up into one settings record.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/containers.h"

// One key of System.ini as the project's system data gives it: the key name
// and its default (an int, or a text for the string key "FreeStage").
struct IniKeyEntry {
  int32_t m_nKind = 0;  // 0 integer key, 1 string key
  int32_t m_nValue = 0;
  std::string m_strKey;
  std::string m_strText;
};
using cIniKeyTable = cVector<IniKeyEntry>;

// Index of each key in the table (the reader binds the entries by index).
enum IniKeyIndex {
  kIniDirect3D,
  kIniWindowMode,
  kIniBpp,
  kIniVSync,
  kIniD3DFontCache,
  kIniDDFontCache,
  kIniDDVideoStretch,
  kIniShowFps,
  kIniFreeStage,
  kIniEnglish,
  kIniMidiDirectMusic,
  kIniKeyCount
};

// The built-in key table (what the project's system data holds by default).
cIniKeyTable DefaultIniKeys();
// The key table the program reads System.ini with: the one set by the project's
// system data once it is loaded, the built-in one until then.
const cIniKeyTable& SystemIniKeys();
void SetSystemIniKeys(const cIniKeyTable& keys);

// The four replay keys the reader knows itself, in this order.
enum IniReplayIndex {
  kIniReplayOn,
  kIniReplayAutomaticSave,
  kIniReplayPlaybackOrder,
  kIniReplayAutomaticMessageProgress,
  kIniReplayKeys
};

struct SysIniReplay {
  int32_t m_bGiven;  // 0 until a valid line sets it
  int32_t m_nValue;
};

inline constexpr int kFreeStageSize = 260;

struct SysIniSettings {
  int32_t m_nDirect3D;
  int32_t m_nWindowMode;
  int32_t m_nBpp;
  int32_t m_nVSync;
  int32_t m_nD3DFontCache;
  int32_t m_nDDFontCache;
  int32_t m_nDDVideoStretch;
  int32_t m_nShowFps;
  int32_t m_nEnglish;
  int32_t m_nMidiDirectMusic;
  char m_szFreeStage[kFreeStageSize];
  SysIniReplay m_Replay[kIniReplayKeys];
};

// The program's settings.
extern SysIniSettings g_SysIni;

// Applies the defaults of the key table (which must hold the 11 keys; the
// entries are reached with bounds tests); no replay key is given.
void SetSystemIniDefaults(SysIniSettings& settings, const cIniKeyTable& keys);

// Reads the file; 1 when it ended properly (an "Exit" line, a NUL character, or
// 10000 lines read), 0 when it cannot be opened or ends before.
int ReadSystemIni(const char* fileName, SysIniSettings& settings, const cIniKeyTable& keys);

// The value of a decimal text as the settings take it: leading blanks, a sign,
// digits; a value outside the int32 range saturates.
int32_t IniAtoi(const char* text);
