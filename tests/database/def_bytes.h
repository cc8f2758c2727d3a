// Test helpers: the stored bodies of block, character and item definitions,
// written by hand from their field layouts (name, width, first version).
#pragma once

#include <string>
#include <vector>

#include "layout_bytes.h"

namespace def_bytes {

using namespace layout_bytes;

inline const std::vector<Field> kBlockLayout = {
    {"srcKind", 1, 0},  {"srcIndex", 2, 0}, {"condMode", 1, 0},  {"condOnce", 1, 0},
    {"graphic", 2, 0},  {"sheet", 1, 0},    {"frame", 2, 0},     {"layer", 1, 0},
    {"hidden", 1, 0},   {"markShow", 1, 0}, {"mark", 2, 0},      {"collision", 1, 0},
    {"pass", 1, 0},     {"special", 1, 0},  {"specialX", 4, 0},  {"itemKind", 1, 0},
    {"itemIndex", 2, 0}, {"setting", 1, 0},
};

inline const std::vector<Field> kItemLayout = {
    {"srcKind", 1, 0},  {"srcIndex", 2, 0}, {"condMode", 1, 0}, {"condOnce", 1, 0},
    {"settingA", 2, 0}, {"settingB", 2, 0}, {"graphic", 2, 0},  {"sheet", 1, 0},
    {"frame", 2, 0},    {"layer", 1, 0},    {"hidden", 1, 0},   {"markShow", 1, 0},
    {"mark", 2, 0},     {"popup", 1, 0},    {"pickup", 1, 0},   {"scale", 1, 0},
    {"sound", 2, 0},
};

inline const std::vector<Field> kCharaLayout = {
    {"srcKind", 1, 0},      {"srcIndex", 2, 0},     {"condMode", 1, 0},    {"condOnce", 1, 0},
    {"facing", 1, 0},       {"extra", 1, 0},        {"oxBase", 2, 0},      {"oxStep", 2, 0},
    {"oyBase", 2, 0},       {"oyStep", 2, 0},       {"mirX", 1, 0},        {"mirY", 1, 0},
    {"graphic", 2, 0},      {"sheet", 1, 0},        {"frame", 2, 0},       {"animeSet", 2, 0},
    {"z", 1, 0},            {"transparent", 1, 0},  {"appearFx", 2, 0},    {"appearMode", 1, 196},
    {"appearRepeat", 1, 0}, {"deathFx", 2, 0},      {"deathMode", 1, 196}, {"markShow", 1, 0},
    {"mark", 2, 0},         {"controller", 1, 0},   {"player", 1, 0},      {"faction", 1, 0},
    {"charaId", 1, 0},      {"flying", 1, 0},       {"fixedFacing", 1, 0}, {"invincible", 1, 0},
    {"invDisplay", 1, 285}, {"blockChara", 1, 0},   {"scale", 1, 0},       {"sync", 1, 210},
    {"sightShape", 1, 0},   {"sightRange", 1, 0},   {"maxHp", 4, 0},       {"maxSp", 4, 0},
    {"stopEase", 2, 0},     {"hitRange", 1, 201},   {"bodyPower", 4, 0},   {"bodyImpact", 1, 0},
    {"effect", 2, 0},       {"defence", 4, 168},    {"impactResist", 1, 0}, {"score", 4, 0},
    {"setting", 1, 0},      {"groupMember", 1, 0},  {"group", 2, 0},       {"actArea", 1, 0},
    {"actRule", 1, 0},
};

// The defaults of a new definition, by field name (the rest are 0).
inline const Values kBlockDefaults = {{"collision", 1}, {"pass", 255}};
inline const Values kItemDefaults = {{"sheet", 2}, {"layer", 6}, {"popup", 1}, {"scale", 1}};
inline const Values kCharaDefaults = {{"sheet", 1},       {"z", 3},     {"appearRepeat", 1},
                                      {"controller", 1},  {"faction", 1}, {"fixedFacing", 1},
                                      {"scale", 1},       {"maxHp", 10}, {"stopEase", 10},
                                      {"setting", 1}};

inline Values With(Values base, const Values& changes) {
  for (const auto& [k, v] : changes) base[k] = v;
  return base;
}

inline std::string Int16(int v) {
  std::string s;
  PutLE(s, v, 2);
  return s;
}

inline std::string Str(const std::string& text) {
  return text.empty() ? Int32(1) : Int32(static_cast<int32_t>(text.size()) + 1) + text + '\0';
}

inline std::string Bytes(const std::vector<int>& bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

// The record base body with the one string: the blocks, then 1 and the name.
inline std::string BaseBody(const std::vector<Field>& layout, int version, const Values& values,
                            const std::string& name = "") {
  std::string body = Body(layout, version, values);
  body.resize(body.size() - 4);  // the string count Body ends with
  return body + Int32(1) + Str(name);
}

// int32 n and the flag bytes.
inline std::string Flags(const std::vector<int>& flags) {
  return Int32(static_cast<int32_t>(flags.size())) + Bytes(flags);
}

// Blocks: base body, placement x and y, flags, no conditions.
inline std::string BlockBody(int version, const Values& values, const std::vector<int>& flags,
                             const std::string& name = "") {
  return BaseBody(kBlockLayout, version, values, name) + Int16(0) + Int16(0) + Flags(flags) + Int32(0);
}

// Items: base body, placement, flags, no conditions, no commands.
inline std::string ItemBody(int version, const Values& values, const std::vector<int>& flags,
                            const std::string& name = "") {
  return BaseBody(kItemLayout, version, values, name) + Int16(0) + Int16(0) + Flags(flags) +
         Int32(0) + Int32(0);
}

// Characters: base body, placement x, y and link, flags, no conditions, no flows.
inline std::string CharaBody(int version, const Values& values, const std::vector<int>& flags,
                             const std::string& name = "") {
  return BaseBody(kCharaLayout, version, values, name) + Int16(0) + Int16(0) + Int32(0) +
         Flags(flags) + Int32(0) + Int32(0);
}

inline std::vector<int> Zeros(int n) { return std::vector<int>(n, 0); }

}  // namespace def_bytes
