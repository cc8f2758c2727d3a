// Hand-made bytes of the world map, progress and settings files: int32 values,
// stored strings and record bodies.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace progress_bytes {

inline std::string I32(int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; i++) s[i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
  return s;
}

inline std::string I32s(std::initializer_list<int32_t> values) {
  std::string s;
  for (int32_t v : values) s += I32(v);
  return s;
}

// A stored string: length + 1, the text and its zero (nothing more when empty).
inline std::string Str(const std::string& text) {
  if (text.empty()) return I32(1);
  return I32(static_cast<int32_t>(text.size() + 1)) + text + std::string(1, '\0');
}

// A record body of int32 blocks and strings.
inline std::string Body(const std::vector<int32_t>& ints, const std::vector<std::string>& strings) {
  std::string s = I32(static_cast<int32_t>(ints.size()));
  for (int32_t v : ints) s += I32(v);
  s += I32(static_cast<int32_t>(strings.size()));
  for (const std::string& t : strings) s += Str(t);
  return s;
}

// One int32 member of a layout: its name and the first version storing it.
struct Member {
  const char* name;
  int from;
};

// The int32 blocks a file of the version holds, in layout order; values not
// given are 0.
inline std::vector<int32_t> Blocks(const std::vector<Member>& layout, int version,
                                   const std::map<std::string, int32_t>& values) {
  std::vector<int32_t> out;
  for (const Member& m : layout) {
    if (version < m.from) continue;
    auto it = values.find(m.name);
    out.push_back(it == values.end() ? 0 : it->second);
  }
  return out;
}

}  // namespace progress_bytes
