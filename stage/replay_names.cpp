/*
 * Builds the path a replay is saved under and tells from a name alone whether its play was
 * cleared. MakeReplayFileName joins folder, local time, a cleaned stage part and the ending,
 * sizing the stage part to the room the other pieces leave. It reads the global play stage,
 * progress and settings at the moment of the call. IsClearedReplayName takes the same ending apart
 * again, so a change to the mark or the numbering must be made on both sides.
 */
#include "stage/replay_names.h"

#include <cstring>

#include "foundation/paths.h"
#include "foundation/text.h"
#include "platform/core/local_time.h"
#include "project/progress_globals.h"
#include "project/project_paths.h"
#include "project/save_data.h"
#include "project/stage_globals.h"
#include "project/system_data.h"

namespace {

constexpr char kClearMark[] = "_CLEAR_";
constexpr char kNumberRoom[] = " (999)";
constexpr int kLastNumber = 999;
constexpr size_t kLongestPath = kMaxPath - 1;

bool Unsafe(unsigned char c) { return c < 0x20 || c == 0x7F || std::strchr("\\/:*?\"<>|", c) != nullptr; }

std::string ReplayExt() { return std::string(ExtTable[EXT_REPLAY]) + "_988"; }

}  // namespace

std::string SafeReplayStagePart(const std::string& text, size_t maxBytes) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // A two-byte character is copied whole, so a trail byte with the value of a reserved character
    // is not replaced on its own. A lead byte without a valid trail becomes "_", and the next byte
    // is judged by itself.
    if (IsLeadByte(c)) {
      if (i + 1 >= text.size()) break;  // a lone lead byte at the end
      if (IsTrailByte(static_cast<unsigned char>(text[i + 1]))) {
        out.append(text, i, 2);
        ++i;
        continue;
      }
      out += '_';
      continue;
    }
    out += Unsafe(c) ? '_' : static_cast<char>(c);
  }
  out.resize(CutAtCharBoundary(out.c_str(), out.size(), maxBytes));
  return out;
}

int MakeReplayFileName(std::string& out, const std::string& stageFile, int cleared) {
  out.clear();
  if (stageFile.empty()) return 1;
  std::string part;
  if (g_SystemData.m_nReplayNameMode == 1) {
    part = g_PlayStage.m_strName;
  } else {
    part = stageFile;
    StripPath(part);
    StripExt(part);
  }
  const cSaveData& p = g_Progress;
  std::string variation;
  NormalizeStageName(variation, p.m_nVariation1, p.m_nVariation2, p.m_nVariation3);

  plat::SYSTEMTIME t;
  plat::GetLocalTime(t);
  std::string head = PathTable[PATH_REPLAY_FOLDER];
  AppendFormatString(head, "%04d_%02d%02d_%02d%02d%02d_", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
  const std::string tail = std::string(cleared ? kClearMark : "") + "." + ReplayExt();

  std::string folder = PathTable[PATH_REPLAY_FOLDER];
  ToFullPath(folder);
  // head starts with the relative folder, so that length is swapped for the absolute one. With a
  // 40-byte folder, no variation and a cleared play: 40 + 17 for the time + 16 for
  // "_CLEAR_.rpl4_988" + 6 for the number = 79, which leaves 180 of 259 bytes.
  const size_t fixed = folder.size() + (head.size() - std::strlen(PathTable[PATH_REPLAY_FOLDER])) + variation.size() +
                       tail.size() + std::strlen(kNumberRoom);
  part = SafeReplayStagePart(part, fixed < kLongestPath ? kLongestPath - fixed : 0);
  // Added after the cut, so a long stage name cannot push the variation out; its length is already
  // counted in fixed.
  NormalizeStageName(part, p.m_nVariation1, p.m_nVariation2, p.m_nVariation3);

  std::string name = head + part + tail;
  if (FileExists(name)) {
    std::string numbered;
    for (int n = 2; n <= kLastNumber; ++n) {
      if (!MakeNumberedName(numbered, name, n)) break;
      if (!FileExists(numbered) || n == kLastNumber) break;
    }
    if (!numbered.empty()) name = numbered;
  }
  ToFullPath(name);
  out = name;
  return 1;
}

bool IsClearedReplayName(const std::string& name) {
  std::string base = name;
  StripPath(base);
  StripExt(base);
  const size_t mark = std::strlen(kClearMark);
  auto endsWithMark = [&](size_t end) { return end >= mark && base.compare(end - mark, mark, kClearMark) == 0; };
  if (endsWithMark(base.size())) return true;
  // "_CLEAR_ (n)": n from 2 to 999, without leading zeros.
  if (base.empty() || base.back() != ')') return false;
  const size_t open = base.rfind(" (");
  if (open == std::string::npos) return false;
  // For "x_CLEAR_ (12)" the size is 13 and open is 8, so two digits are taken from position 10.
  const std::string digits = base.substr(open + 2, base.size() - open - 3);
  if (digits.empty() || digits.size() > 3 || digits[0] == '0') return false;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  return n >= 2 && n <= kLastNumber && endsWithMark(open);
}
