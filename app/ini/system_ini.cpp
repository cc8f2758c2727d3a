/*
 * Reads NAME=VALUE settings through a key table whose entries are tied by position to fields of
 * SysIniSettings. SetSystemIniDefaults belongs before ReadSystemIni, which stores only the values
 * it finds. For each line ReadName takes the bytes up to '=', ReadValue takes what follows, and
 * ApplyLine looks the name up and stores the value. The table in use is one shared object that
 * SetSystemIniKeys overwrites, so a reference got from SystemIniKeys shows the new keys
 * afterwards.
 */
#include "app/ini/system_ini.h"

#include <cstring>
#include <memory>

#include "platform/files/file.h"

SysIniSettings g_SysIni = {};

cIniKeyTable DefaultIniKeys() {
  auto Int = [](const char* key, int32_t value) { return IniKeyEntry{0, value, key, ""}; };
  return cIniKeyTable{
      Int("Direct3D", 2),      Int("WindowMode", 0),      Int("Bpp", 0),
      Int("VSync", 2),         Int("D3D_FontCache", 0),   Int("DD_FontCache", 1),
      Int("DD_VideoStretch", 0), Int("ShowFps", 1),       IniKeyEntry{1, 0, "FreeStage", ""},
      Int("English", 0),       Int("Midi_DirectMusic", 1),
  };
}

namespace {

cIniKeyTable& KeyTable() {
  // Built on the first call, so it is ready even for a caller that runs during static
  // initialisation.
  static cIniKeyTable table = DefaultIniKeys();
  return table;
}

// The int settings by key index (the string key FreeStage has none).
int32_t SysIniSettings::*const kIntFields[kIniKeyCount] = {
    &SysIniSettings::m_nDirect3D,      &SysIniSettings::m_nWindowMode,
    &SysIniSettings::m_nBpp,           &SysIniSettings::m_nVSync,
    &SysIniSettings::m_nD3DFontCache,  &SysIniSettings::m_nDDFontCache,
    &SysIniSettings::m_nDDVideoStretch, &SysIniSettings::m_nShowFps,
    nullptr,                           &SysIniSettings::m_nEnglish,
    &SysIniSettings::m_nMidiDirectMusic,
};

// Must follow IniReplayIndex: the position here picks the slot in m_Replay.
const char* const kReplayKeys[kIniReplayKeys] = {
    "Replay_On", "Replay_AutomaticSave", "Replay_PlaybackOrder",
    "Replay_AutomaticMessageProgress"};

void SetFreeStage(SysIniSettings& settings, const std::string& text) {
  // Cuts the text to 259 bytes, leaving room for the closing NUL.
  size_t n = text.size() < kFreeStageSize - 1 ? text.size() : kFreeStageSize - 1;
  std::memcpy(settings.m_szFreeStage, text.data(), n);
  settings.m_szFreeStage[n] = '\0';
}

// Lines and values are bounded by the reader's 2048-byte buffers.
constexpr size_t kTextLimit = 2047;
constexpr int kMaxLines = 10000;

// Bytes of a file one at a time.
class cIniReader {
 public:
  explicit cIniReader(plat::File& file) : file_(file) {}
  // The next byte, or -1 at the end of the file.
  int Get() {
    // Both start at 0, so the first call fills the buffer.
    if (pos_ == len_) {
      len_ = file_.Read(buf_, sizeof(buf_));
      pos_ = 0;
      if (len_ == 0) return -1;
    }
    // The cast keeps a 0xFF byte at 255, apart from the -1 that marks the end.
    return static_cast<unsigned char>(buf_[pos_++]);
  }

 private:
  plat::File& file_;
  char buf_[4096];
  size_t pos_ = 0;
  size_t len_ = 0;
};

void ApplyLine(const std::string& name, const std::string& value, SysIniSettings& settings,
               const cIniKeyTable& keys) {
  // The table supplies the name, but the index decides the field, so reordering the table would
  // send values to the wrong settings. A match past the built-in keys stores nothing.
  for (int i = 0; i < keys.Count(); ++i) {
    if (name != keys[i].m_strKey) continue;
    if (i == kIniFreeStage) {
      // A text of another length is ignored and the earlier value stays.
      if (value.size() >= 2 && value.size() < kFreeStageSize) SetFreeStage(settings, value);
    } else if (i < kIniKeyCount) {
      settings.*kIntFields[i] = IniAtoi(value.c_str());
    }
    break;
  }
  for (int r = 0; r < kIniReplayKeys; ++r) {
    if (name != kReplayKeys[r]) continue;
    // The last line for a key wins: "Replay_On=1" followed by "Replay_On=-1" ends as not given.
    SysIniReplay& replay = settings.m_Replay[r];
    int32_t v = IniAtoi(value.c_str());
    if (v < 0) {
      replay.m_bGiven = 0;  // the value an earlier line stored stays, unused
    } else {
      replay.m_bGiven = 1;
      if (r == kIniReplayAutomaticMessageProgress) replay.m_nValue = v <= 21 ? v : 20;
      else replay.m_nValue = v <= 2 ? v : 2;
    }
    break;
  }
}

enum class NameEnd { Value, LineIgnored, Success, Failure };

// The name part of a line: blanks, TABs and carriage returns are skipped.
NameEnd ReadName(cIniReader& in, std::string& name, bool& tooLong) {
  for (;;) {
    int c = in.Get();
    // The end of the file is a failure even straight after "Exit" without a line feed; settings
    // applied so far stay.
    if (c < 0) return NameEnd::Failure;
    // Blanks inside a name vanish too, so "Show Fps=1" sets ShowFps.
    if (c == ' ' || c == '\t' || c == '\r') continue;
    if (c == '\0') return NameEnd::Success;
    if (c == '\n') return !tooLong && name == "Exit" ? NameEnd::Success : NameEnd::LineIgnored;
    if (c == '=') return NameEnd::Value;
    if (name.size() < kTextLimit) name += static_cast<char>(c);
    else tooLong = true;
  }
}

// The value: up to NUL, TAB, line feed, blank or '/' (consumed), or the end of
// the file. A carriage return is part of the value.
void ReadValue(cIniReader& in, std::string& value, bool& tooLong) {
  for (;;) {
    int c = in.Get();
    // The rest of the line is not skipped but read as the next name: "VSync=1 Bpp=2" sets both,
    // and a trailing remark without '=' is dropped as an ignored line. Each such piece counts
    // towards kMaxLines.
    if (c < 0 || c == '\0' || c == '\t' || c == '\n' || c == ' ' || c == '/') return;
    if (value.size() < kTextLimit) value += static_cast<char>(c);
    else tooLong = true;
  }
}

}  // namespace

const cIniKeyTable& SystemIniKeys() { return KeyTable(); }

void SetSystemIniKeys(const cIniKeyTable& keys) { KeyTable() = keys; }

void SetSystemIniDefaults(SysIniSettings& settings, const cIniKeyTable& keys) {
  for (int i = 0; i < kIniKeyCount; ++i) {
    if (i == kIniFreeStage) continue;
    settings.*kIntFields[i] = keys.At(i).m_nValue;
  }
  const std::string& freeStage = keys.At(kIniFreeStage).m_strText;
  SetFreeStage(settings, freeStage);  // empty text empties it
  // Only the flag is cleared; m_nValue keeps what it held.
  for (SysIniReplay& replay : settings.m_Replay) replay.m_bGiven = 0;
}

int ReadSystemIni(const char* fileName, SysIniSettings& settings, const cIniKeyTable& keys) {
  auto file = plat::OpenFile(fileName, plat::FileMode::Read);
  if (!file) return 0;
  cIniReader in(*file);
  for (int line = 0; line < kMaxLines; ++line) {
    std::string name;
    bool nameTooLong = false;
    switch (ReadName(in, name, nameTooLong)) {
      case NameEnd::Failure: return 0;
      case NameEnd::Success: return 1;
      case NameEnd::LineIgnored: continue;
      // Leaves just the switch, to go on to the value, while the continue above starts the next
      // line.
      case NameEnd::Value: break;
    }
    std::string value;
    bool valueTooLong = false;
    ReadValue(in, value, valueTooLong);
    // An over-long name or value rejects the line.
    if (!nameTooLong && !valueTooLong) ApplyLine(name, value, settings, keys);
  }
  return 1;
}

int32_t IniAtoi(const char* text) {
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  int64_t v = 0;
  // The negative limit is 2147483648, one more than the positive one, which is why the sum is kept
  // in 64 bits.
  const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (*p - '0');
    // Clamping after each digit keeps v * 10 far inside int64 however long the text is:
    // "99999999999" gives 2147483647. Text without digits gives 0.
    if (v >= limit) {
      v = limit;  // saturated; the remaining digits change nothing
    }
  }
  return static_cast<int32_t>(negative ? -v : v);
}
