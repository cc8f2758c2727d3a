/*
 * Turns settings into the text of System.ini in two steps: SystemIniLines picks the names and
 * values, then SystemIniText checks and joins them, throwing at the first it cannot write.
 */
#include "tools/builder/ini/system_ini_writer.h"

#include <cstring>
#include <stdexcept>

namespace builder {

namespace {

const char* const kReplayKeys[kIniReplayKeys] = {"Replay_On", "Replay_AutomaticSave", "Replay_PlaybackOrder",
                                                 "Replay_AutomaticMessageProgress"};

}  // namespace

std::string SystemIniText(const IniLines& lines) {
  std::string text;
  for (const auto& [name, value] : lines) {
    // The explicit length 6 makes the closing NUL one of the forbidden characters instead of the
    // string's end.
    if (name.empty() || name.find_first_of(std::string("=\n \t\r\0", 6)) != std::string::npos)
      throw std::invalid_argument("System.ini name cannot be written: " + name);
    if (value.find_first_of(std::string(" \t/\n\r\0", 6)) != std::string::npos)
      throw std::invalid_argument("System.ini value cannot be written: " + value);
    text += name + "=" + value + "\n";
  }
  return text + "Exit\n";
}

IniLines SystemIniLines(const SysIniSettings& s, const cIniKeyTable& keys) {
  // Indexed by place in the key table, so the order must follow it; the 0 fills the slot of the
  // free stage, which is written as text.
  const int32_t ints[kIniKeyCount] = {s.m_nDirect3D,     s.m_nWindowMode, s.m_nBpp,          s.m_nVSync,
                                      s.m_nD3DFontCache, s.m_nDDFontCache, s.m_nDDVideoStretch, s.m_nShowFps,
                                      0,                 s.m_nEnglish,    s.m_nMidiDirectMusic};
  IniLines lines;
  for (int i = 0; i < kIniKeyCount && i < static_cast<int>(keys.size()); ++i) {
    const std::string& key = keys.At(i).m_strKey;
    if (i == kIniFreeStage) {
      // strnlen stops at the array's end, so a name that fills it without a NUL is read whole.
      std::string stage(s.m_szFreeStage, strnlen(s.m_szFreeStage, kFreeStageSize));
      if (!stage.empty()) lines.emplace_back(key, stage);
    } else {
      lines.emplace_back(key, std::to_string(ints[i]));
    }
  }
  for (int i = 0; i < kIniReplayKeys; ++i)
    if (s.m_Replay[i].m_bGiven) lines.emplace_back(kReplayKeys[i], std::to_string(s.m_Replay[i].m_nValue));
  return lines;
}

}  // namespace builder
