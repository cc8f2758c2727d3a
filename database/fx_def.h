// Character-effect and screen-effect definitions: a kind and five parameters
// whose meaning per kind belongs to the effect code of the game objects.
// Kind 0 is no effect; entry 0 of each database list always has kind 0.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/record.h"

inline constexpr int kFxParamCount = 5;

class cCharaEffectDef : public cRecord {
 public:
  std::string m_strName;
  int32_t m_nKind = 1;
  // Parameter 1 is usually the duration in tenths of a second, 2 and 3 the
  // start and end values.
  int32_t m_nParam[kFxParamCount] = {};

  cCharaEffectDef() {
    Reset();
    m_nKind = 1;
  }

  void Load(cDataFile& file) override;

 protected:
  void Declare(int version) override;
  // Fills the parameter that later versions added to the kind, for files of
  // version 510 or older.
  void ConvertOld(int fileVersion, bool screen);
};

// The same members and layout; the kinds are those of the screen effects.
class cScrEffectDef : public cCharaEffectDef {
 public:
  void Load(cDataFile& file) override;
};
