// Test helper: System.dat files of any version, written by hand from the
// stored layout (plain rows with the versions that hold them, then the child
// sections with theirs).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sysdata_bytes {

// Writes the lowest byte first and drops whatever lies above the width, so 300 becomes 2C 01 00 00
// at width 4 and just 2C at width 1. A negative value keeps its sign bits: -1 at width 4 gives
// four FF bytes.
inline void PutLE(std::string& out, int64_t v, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
inline std::string I32(int32_t v) {
  std::string s;
  PutLE(s, v, 4);
  return s;
}
// The stored length counts the closing zero byte, so "Title" is written as 6, five characters and
// a zero. An empty string is the length 1 with nothing after it, not even the zero.
inline std::string Str(const std::string& s) {
  if (s.empty()) return I32(1);
  return I32(static_cast<int32_t>(s.size() + 1)) + s + std::string(1, '\0');
}

// Both bounds are inclusive, and the width is the number of bytes the row takes in the file.
struct Row {
  int from;
  int until;  // 0: no last version
  int width;
};

// The 97 plain rows in stored order.
inline const Row kRows[97] = {
    {185, 0, 4}, {0, 0, 4},   {838, 0, 4}, {0, 0, 4},   {0, 0, 4},   {205, 0, 4}, {966, 0, 4},
    {170, 0, 4}, {113, 0, 4}, {855, 0, 4}, {184, 0, 4}, {943, 0, 4}, {933, 0, 4}, {943, 0, 4},
    {157, 0, 4}, {821, 0, 4}, {932, 0, 4}, {0, 0, 4},   {191, 0, 4}, {191, 0, 4}, {915, 0, 4},
    {0, 0, 4},   {0, 0, 4},   {167, 0, 4}, {167, 0, 4}, {188, 0, 4}, {224, 0, 4}, {167, 0, 4},
    {167, 0, 4}, {188, 0, 4}, {224, 0, 4}, {188, 0, 4}, {192, 0, 4}, {187, 0, 4}, {187, 0, 1},
    {187, 0, 1}, {187, 0, 1}, {214, 0, 4}, {221, 259, 4}, {261, 0, 4}, {272, 0, 4}, {287, 0, 4},
    {515, 0, 4}, {289, 0, 4}, {757, 0, 4}, {525, 0, 4}, {555, 0, 4}, {637, 0, 4}, {669, 0, 4},
    {677, 0, 4}, {695, 0, 4}, {696, 0, 4}, {697, 0, 4}, {721, 0, 4}, {728, 0, 4}, {733, 0, 4},
    {744, 0, 4}, {749, 0, 4}, {752, 0, 4}, {763, 0, 4}, {763, 0, 4}, {768, 0, 4}, {773, 0, 4},
    {781, 0, 4}, {782, 0, 4}, {783, 0, 4}, {793, 0, 4}, {805, 0, 4}, {808, 0, 4}, {818, 0, 4},
    {818, 0, 4}, {819, 0, 4}, {822, 0, 4}, {827, 0, 4}, {831, 0, 4}, {833, 0, 4}, {837, 0, 4},
    {839, 0, 4}, {841, 0, 4}, {845, 0, 4}, {845, 0, 4}, {845, 0, 4}, {845, 0, 4}, {861, 0, 4},
    {875, 0, 4}, {894, 0, 4}, {895, 0, 4}, {896, 0, 4}, {897, 0, 4}, {904, 0, 4}, {912, 0, 4},
    {913, 0, 4}, {981, 0, 4}, {986, 0, 4}, {670, 0, 4}, {670, 0, 4}, {880, 0, 4},
};

struct Hud {
  int32_t show = 0, icon = 0, digits = 0, showValue = 0, limit = 0, percent = 0;
  std::string caption;
};
struct Rank {
  int32_t ranking = 0;
  std::vector<int8_t> flags;
};
struct Cmd {
  int32_t enable = 0;
  std::string caption;
};
struct Key {
  int32_t kind = 0, value = 0;
  std::string key, text;
};

// The fields can hold content for the newest layout whatever the version is. Body and Bytes leave
// out what that version does not store, so a value set here may never reach the file.
struct SysFile {
  int version = 988;
  int32_t plain[97] = {};  // by row; the byte rows take the low byte
  std::string title, help;
  std::vector<int8_t> carry, carry2;
  std::vector<Hud> hud;
  std::vector<int32_t> startLives, unlimited;
  std::vector<Rank> rank;
  std::vector<std::string> texts, sounds;
  std::vector<int32_t> music;
  std::vector<int8_t> musicKeep;
  std::vector<Cmd> titleMenu, mapMenu, optionMenu;
  std::vector<std::string> rankModeTexts, replaySave, replayOrder;
  std::vector<Key> keys;

  static std::string Bytes8(const std::vector<int8_t>& v) {
    std::string s = I32(static_cast<int32_t>(v.size()));
    for (int8_t b : v) s.push_back(static_cast<char>(b));
    return s;
  }
  static std::string Ints(const std::vector<int32_t>& v) {
    std::string s = I32(static_cast<int32_t>(v.size()));
    for (int32_t x : v) s += I32(x);
    return s;
  }
  static std::string Strings(const std::vector<std::string>& v) {
    std::string s = I32(static_cast<int32_t>(v.size()));
    for (const std::string& x : v) s += Str(x);
    return s;
  }
  // Each command is a block of its own: the int count 1, the switch, the string count 1, the
  // caption.
  static std::string Cmds(const std::vector<Cmd>& v) {
    std::string s = I32(static_cast<int32_t>(v.size()));
    for (const Cmd& c : v) s += I32(1) + I32(c.enable) + I32(1) + Str(c.caption);
    return s;
  }

  std::string Body() const {
    // The row count stands in front of the rows, so the rows are gathered first and counted on the
    // way. Version 150 keeps 7 of the 97 rows; version 988 keeps 96, all but the one that ends at
    // 259.
    std::string blocks;
    int n = 0;
    for (int i = 0; i < 97; ++i) {
      const Row& r = kRows[i];
      if (version < r.from || (r.until && version > r.until)) continue;
      ++n;
      PutLE(blocks, plain[i], r.width);
    }
    std::string strings = Str(title);
    int ns = 1;
    if (version >= 932) {
      strings += Str(help);
      ++ns;
    }
    return I32(n) + blocks + I32(ns) + strings;
  }

  // The sections carry no tags, so a reader finds them by order and version alone. Moving a line
  // or changing a limit here shifts everything that follows it.
  std::string Bytes() const {
    const int v = version;
    std::string s = I32(v) + Body();
    s += Bytes8(carry);
    if (v >= 501) s += Bytes8(carry2);
    s += I32(static_cast<int32_t>(hud.size()));
    for (const Hud& h : hud) {
      // The int count grows with the version: 3 at first, 4 from 204 and 6 from 587. It is taken
      // from the vector, so the count and the values cannot disagree.
      std::vector<int32_t> b = {h.show, h.icon, h.digits};
      if (v >= 204) b.push_back(h.showValue);
      if (v >= 587) b.insert(b.end(), {h.limit, h.percent});
      s += I32(static_cast<int32_t>(b.size()));
      for (int32_t x : b) s += I32(x);
      s += I32(1) + Str(h.caption);
    }
    s += Ints(startLives);
    if (v >= 191) s += Ints(unlimited);
    if (v >= 186) {
      s += I32(static_cast<int32_t>(rank.size()));
      // A block of one int and no strings, hence the 0; the flags follow the block as a list with
      // its own count.
      for (const Rank& r : rank) s += I32(1) + I32(r.ranking) + I32(0) + Bytes8(r.flags);
    }
    s += Strings(texts) + Strings(sounds) + Ints(music);
    if (v >= 202) s += Bytes8(musicKeep);
    s += Cmds(titleMenu) + Cmds(mapMenu) + Cmds(optionMenu);
    if (v >= 674) s += Strings(rankModeTexts);
    if (v >= 961) s += Strings(replaySave) + Strings(replayOrder);
    s += I32(static_cast<int32_t>(keys.size()));
    for (const Key& k : keys) s += I32(2) + I32(k.kind) + I32(k.value) + I32(2) + Str(k.key) + Str(k.text);
    return s;
  }
};

}  // namespace sysdata_bytes
