// Stage files written byte by byte for the stage tests, from the stored layout
// of each record as the file format has it (member, width, first version).
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace stage_bytes {

// Little-endian bytes.
class Bytes {
 public:
  Bytes& I32(int32_t v) { return Put(static_cast<uint32_t>(v), 4); }
  Bytes& F64(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    Put(static_cast<uint32_t>(bits), 4);
    return Put(static_cast<uint32_t>(bits >> 32), 4);
  }
  // A stored string: length + 1, then the text and its zero (the 1 alone when empty).
  Bytes& Str(const std::string& s) {
    I32(static_cast<int32_t>(s.size() + 1));
    if (!s.empty()) s_ += s + '\0';
    return *this;
  }
  Bytes& Raw(const std::string& bytes) {
    s_ += bytes;
    return *this;
  }
  Bytes& Add(const Bytes& b) { return Raw(b.s_); }
  const std::string& str() const { return s_; }
  size_t size() const { return s_.size(); }

 private:
  Bytes& Put(uint32_t v, int n) {
    for (int i = 0; i < n; i++) s_ += static_cast<char>((v >> (8 * i)) & 0xFF);
    return *this;
  }
  std::string s_;
};

// One stored member: 'i' an int32, 'd' a double; stored from version `from` on.
struct Field {
  const char* name;
  char type;
  int from;
};

using Values = std::map<std::string, double>;

// The plain blocks of a body at the version: the block count, then each
// member stored at that version with its value (0 unless given).
inline Bytes Blocks(const std::vector<Field>& layout, int version, const Values& values) {
  Bytes data;
  int32_t count = 0;
  for (const Field& f : layout) {
    if (version < f.from) continue;
    count++;
    auto it = values.find(f.name);
    double v = it == values.end() ? 0.0 : it->second;
    if (f.type == 'd') {
      data.F64(v);
    } else {
      data.I32(static_cast<int32_t>(v));
    }
  }
  return Bytes().I32(count).Add(data);
}

// The settings of a stage in stored order (the file offsets at version 988
// run from 8 to 428).
inline const std::vector<Field>& StageLayout() {
  static const std::vector<Field> layout = {
      {"Width", 'i', 0},          {"EditorA", 'i', 0},         {"EditorB", 'i', 0},
      {"Height", 'i', 0},         {"bScrollMinX", 'i', 0},     {"bScrollMaxX", 'i', 0},
      {"bScrollMinY", 'i', 0},    {"bScrollMaxY", 'i', 0},     {"ScrollMinX", 'i', 0},
      {"ScrollMaxX", 'i', 0},     {"ScrollMinY", 'i', 0},      {"ScrollMaxY", 'i', 0},
      {"Fps", 'i', 0},            {"bTimeLimit", 'i', 0},      {"TimeLimit", 'i', 0},
      {"TimeWarning", 'i', 0},    {"bAutoScrollX", 'i', 0},    {"bAutoScrollY", 'i', 0},
      {"AutoScrollX", 'i', 0},    {"AutoScrollY", 'i', 0},     {"Gravity", 'd', 0},
      {"HitLevel", 'i', 0},       {"ShotHitLevel", 'i', 0},    {"Bgm", 'i', 0},
      {"bBgmLoop", 'i', 166},     {"bBgmKeep", 'i', 199},      {"bLayers", 'i', 0},
      {"bTakeCarryOver", 'i', 0}, {"bGiveCarryOver", 'i', 0},  {"bStatusWindow", 'i', 183},
      {"bClearAutoEnd", 'i', 184}, {"bReplaySave", 'i', 968},  {"bStageBanner", 'i', 0},
      {"bStartBanner", 'i', 225}, {"bClearBanner", 'i', 0},    {"bGameOverBanner", 'i', 0},
      {"HeroBoxW", 'i', 200},     {"HeroBoxH", 'i', 200},      {"HeroFlyBoxW", 'i', 200},
      {"HeroFlyBoxH", 'i', 200},  {"HeroHitW", 'i', 0},        {"HeroHitH", 'i', 0},
      {"HeroFlyHitW", 'i', 155},  {"HeroFlyHitH", 'i', 155},   {"HeroShotHitW", 'i', 0},
      {"HeroShotHitH", 'i', 0},   {"HeroBox3W", 'i', 0},       {"HeroBox3H", 'i', 0},
      {"bHeroBoxBottom", 'i', 200}, {"bHeroFlyBoxBottom", 'i', 200},
      {"bHeroHitBottom", 'i', 155}, {"bHeroFlyHitBottom", 'i', 155},
      {"ShowBox", 'i', 200},      {"ShowHit", 'i', 0},         {"ShowShotHit", 'i', 0},
      {"ShowBox3", 'i', 0},       {"BoxColour", 'i', 200},     {"HitColour", 'i', 0},
      {"ShotHitColour", 'i', 0},  {"Box3Colour", 'i', 0},      {"CharaBoxW", 'i', 200},
      {"CharaBoxH", 'i', 200},    {"CharaFlyBoxW", 'i', 200},  {"CharaFlyBoxH", 'i', 200},
      {"CharaHitW", 'i', 0},      {"CharaHitH", 'i', 0},       {"CharaFlyHitW", 'i', 155},
      {"CharaFlyHitH", 'i', 155}, {"CharaShotHitW", 'i', 0},   {"CharaShotHitH", 'i', 0},
      {"bCharaBoxBottom", 'i', 200}, {"bCharaFlyBoxBottom", 'i', 200},
      {"bCharaHitBottom", 'i', 155}, {"bCharaFlyHitBottom", 'i', 155},
      {"ItemBoxW", 'i', 0},       {"ItemBoxH", 'i', 0},        {"HeroShotW", 'i', 0},
      {"HeroShotH", 'i', 0},      {"Spare1", 'i', 0},          {"Spare2", 'i', 0},
      {"CharaShotW", 'i', 0},     {"CharaShotH", 'i', 0},      {"Spare3", 'i', 0},
      {"Spare4", 'i', 0},         {"Spare5", 'i', 0},          {"AreaW", 'i', 0},
      {"AreaH", 'i', 0},          {"Steps", 'i', 0},           {"dSteps", 'd', 0},
      {"dSteps2", 'd', 0},        {"MaxSpeed", 'd', 0},        {"StepGravity", 'd', 0},
      {"StepMaxSpeed", 'd', 0},   {"AirSteps", 'i', 0},        {"bOnScreenOnly", 'i', 0},
      {"HeroInvincibleTo", 'i', 0}, {"HeroInvincible", 'i', 0},
      {"CharaInvincibleTo", 'i', 0}, {"CharaInvincible", 'i', 0},
  };
  return layout;
}

// A stage's settings body: the plain blocks, then the stage name.
inline Bytes StageBody(int version, const Values& values, const std::string& name) {
  return Blocks(StageLayout(), version, values).I32(1).Str(name);
}

// An out-of-area range: the left flag alone before version 125.
inline Bytes RangeBody(int version, int32_t left, int32_t right, int32_t top, int32_t bottom,
                       int32_t nLeft, int32_t nRight, int32_t nTop, int32_t nBottom) {
  Bytes b;
  if (version < 125) {
    b.I32(5).I32(left);
  } else {
    b.I32(8).I32(left).I32(right).I32(top).I32(bottom);
  }
  return b.I32(nLeft).I32(nRight).I32(nTop).I32(nBottom).I32(0);
}

// A background layer as each version stores it. Versions up to 60 keep two
// unused 4-byte values where the rates belong; 61 two in place of the offsets.
struct Layer {
  int32_t show = 1, fill = 0, colour = 16, front = 0;
  double rateX = 0.1, rateY = 0.1;
  int32_t autoX = 0, autoY = 0;
  double speedX = 0, speedY = 0, offsetX = 0, offsetY = 0;
  std::string file;
};

inline Bytes LayerBody(int version, const Layer& l) {
  Bytes data;
  int32_t count = 0;
  auto i32 = [&](int32_t v) { data.I32(v), count++; };
  auto f64 = [&](double v) { data.F64(v), count++; };
  if (version >= 62) i32(l.show);
  i32(l.fill);
  i32(l.colour);
  i32(l.front);
  if (version >= 61) {
    f64(l.rateX);
    f64(l.rateY);
    i32(l.autoX);
    i32(l.autoY);
  } else {
    i32(0x7777);
    i32(0x7777);
  }
  if (version >= 876) {
    f64(l.speedX);
    f64(l.speedY);
  }
  if (version >= 62) {
    f64(l.offsetX);
    f64(l.offsetY);
  } else if (version == 61) {
    i32(0x7777);
    i32(0x7777);
  }
  return Bytes().I32(count).Add(data).I32(1).Str(l.file);
}

inline Bytes TextBody(const std::string& text) { return Bytes().I32(0).I32(1).Str(text); }

}  // namespace stage_bytes
