// Hand-written bodies of flows, key steps and commands as files of a given
// version store them, for the flow and command tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db_bytes.h"

namespace flow_test {

using db_test::Bytes;

// A command body without move or shot settings. cond: -1 no presence word
// (files before 764), 0 the word 0, 1 the word 1 and a condition list with
// switch 1, mode 1 and no conditions.
struct CmdLayout {
  int8_t system = 0;
  int8_t kind = 0;
  std::vector<int32_t> params;
  std::string text;
  int cond = -1;
  int16_t time = 0, anime = 0, sound = 0;
  int8_t soundCond = 1;
  std::vector<Bytes> nestedFlows;
};

inline Bytes CmdBody(const CmdLayout& c) {
  Bytes b;
  b.I32(8).I8(c.system).I8(c.kind).I16(c.time).I16(0).I8(0).I16(c.sound).I8(c.soundCond).I16(c.anime);
  b.I32(1).Str(c.text);
  b.I32(0).I32(0);  // no move, no shot settings
  if (c.cond == 0) b.I32(0);
  if (c.cond == 1) b.I32(1).I32(2).I8(1).I8(1).I32(0).I32(0);
  b.I32(static_cast<int32_t>(c.nestedFlows.size()));
  for (const Bytes& f : c.nestedFlows) b.Add(f);
  b.I32(static_cast<int32_t>(c.params.size()));
  for (int32_t p : c.params) b.I32(p);
  return b;
}

// A key step body with the given key bytes.
inline Bytes KeyStepBody(const std::vector<uint8_t>& keys, int8_t relDir = 0, int16_t holdMin = 0,
                         int16_t holdMax = 0, int8_t anyHold = 0, int8_t mode = 0) {
  Bytes b;
  b.I32(5).I8(relDir).I16(holdMin).I16(holdMax).I8(anyHold).I8(mode).I32(0);
  b.I32(static_cast<int32_t>(keys.size()));
  for (uint8_t k : keys) b.I8(static_cast<int8_t>(k));
  return b;
}

// A flow body of the version: the members that version stores, no conditions.
struct FlowSpec {
  std::string name;
  int8_t id = 0, sw = 0, testPlayOnly = 0, trigger = 0, setPartner = 0, partnerSlot = 0;
  int8_t keyLeeway = 3, keyRepeat = 0;
  std::vector<Bytes> keySteps;
  std::vector<Bytes> cmds;
};

inline Bytes FlowBody(int version, const FlowSpec& f) {
  Bytes b;
  b.I32(8 + (version >= 762) + (version >= 767));
  b.I8(f.id).I8(f.sw).I8(f.testPlayOnly).I8(0).I8(0).I8(f.trigger);
  if (version >= 762) b.I8(f.setPartner);
  if (version >= 767) b.I8(f.partnerSlot);
  b.I8(f.keyLeeway).I8(f.keyRepeat);
  if (version >= 676) {
    b.I32(1).Str(f.name);
  } else {
    b.I32(0);
  }
  b.I32(0);  // conditions
  b.I32(static_cast<int32_t>(f.keySteps.size()));
  for (const Bytes& k : f.keySteps) b.Add(k);
  b.I32(static_cast<int32_t>(f.cmds.size()));
  for (const Bytes& c : f.cmds) b.Add(c);
  return b;
}

inline std::string File(int version, const Bytes& body) { return Bytes().I32(version).Add(body).str(); }

}  // namespace flow_test
