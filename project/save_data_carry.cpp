// The hero's status carried from one stage to the next. Carry items, chosen by
// the project (ProgressRules().CarryItem):
//   0 graphic (number, sheet, frame)   1 animation set      2 Z layer
//   3 transparent                      4 appearance effect with its mode and
//   repeat (the three values given)    5 death effect with its mode
//   6 mark (display, number)           7 faction            8 character id
//   9 flying                          10 giant scale       11 HP
//  12 SP                              13 maximum HP        14 maximum SP
//  15 invincibility (value, display)  16 body attack (power, impact, effect)
//  17 defence                         18 impact resistance 19 ease of stopping
//  20 sight (shape, range)            21 own conditions and flows
//  22 the stage's remaining time      23 lives             24 the music index
#include <algorithm>

#include "project/progress_rules.h"
#include "project/save_data.h"
#include "project/stage_globals.h"

namespace {

using DefCopy = void (*)(cCharaDef& to, const cCharaDef& from);

// The definition members of items 0 to 10 and 13 to 21 (null: not a
// definition item, or item 4, which takes the three values it is given).
const DefCopy kDefItems[kCarryItems] = {
    [](cCharaDef& t, const cCharaDef& f) {
      t.m_sGraphic = f.m_sGraphic;
      t.m_cSheet = f.m_cSheet;
      t.m_sFrame = f.m_sFrame;
    },
    [](cCharaDef& t, const cCharaDef& f) { t.m_sAnimeSet = f.m_sAnimeSet; },
    [](cCharaDef& t, const cCharaDef& f) { t.m_cZ = f.m_cZ; },
    [](cCharaDef& t, const cCharaDef& f) { t.m_cTransparent = f.m_cTransparent; },
    [](cCharaDef& t, const cCharaDef& f) {
      t.m_sAppearFx = f.m_sAppearFx;
      t.m_cAppearFxMode = f.m_cAppearFxMode;
      t.m_cAppearFxRepeat = f.m_cAppearFxRepeat;
    },
    [](cCharaDef& t, const cCharaDef& f) {
      t.m_sDeathFx = f.m_sDeathFx;
      t.m_cDeathFxMode = f.m_cDeathFxMode;
    },
    [](cCharaDef& t, const cCharaDef& f) {
      t.m_cMarkShow = f.m_cMarkShow;
      t.m_sMark = f.m_sMark;
    },
    [](cCharaDef& t, const cCharaDef& f) { t.m_cFaction = f.m_cFaction; },
    [](cCharaDef& t, const cCharaDef& f) { t.m_cCharaId = f.m_cCharaId; },
    [](cCharaDef& t, const cCharaDef& f) { t.m_cFlying = f.m_cFlying; },
    [](cCharaDef& t, const cCharaDef& f) { t.m_cScale = f.m_cScale; },
    nullptr,
    nullptr,
    [](cCharaDef& t, const cCharaDef& f) { t.m_nMaxHp = f.m_nMaxHp; },
    [](cCharaDef& t, const cCharaDef& f) { t.m_nMaxSp = f.m_nMaxSp; },
    [](cCharaDef& t, const cCharaDef& f) {
      t.m_cInvincible = f.m_cInvincible;
      t.m_cInvDisplay = f.m_cInvDisplay;
    },
    [](cCharaDef& t, const cCharaDef& f) {
      t.m_nBodyPower = f.m_nBodyPower;
      t.m_cBodyImpact = f.m_cBodyImpact;
      t.m_sEffect = f.m_sEffect;
    },
    [](cCharaDef& t, const cCharaDef& f) { t.m_nDefence = f.m_nDefence; },
    [](cCharaDef& t, const cCharaDef& f) { t.m_cImpactResist = f.m_cImpactResist; },
    [](cCharaDef& t, const cCharaDef& f) { t.m_sStopEase = f.m_sStopEase; },
    [](cCharaDef& t, const cCharaDef& f) {
      t.m_cSightShape = f.m_cSightShape;
      t.m_cSightRange = f.m_cSightRange;
    },
    [](cCharaDef& t, const cCharaDef& f) {
      t.m_cCondMode = f.m_cCondMode;
      t.m_cCondOnce = f.m_cCondOnce;
      t.m_vCond = f.m_vCond;
      t.m_vFlow = f.m_vFlow;
    },
    nullptr,
    nullptr,
    nullptr,
};

enum : int { ITEM_GRAPHIC = 0, ITEM_ANIME = 1, ITEM_APPEAR = 4, ITEM_HP = 11, ITEM_SP = 12,
             ITEM_TIME = 22, ITEM_LIVES = 23, ITEM_MUSIC = 24 };

// At most this many heroes carry a status.
constexpr int kMaxCarryHeroes = 64;

}  // namespace

void cSaveData::StoreCarryOver(int hero, const cCharaDef& def, int hp, int sp, int16_t a, int b,
                               int8_t c, int time, int lives, int music) {
  if (hero < 0 || hero >= kMaxCarryHeroes) return;
  m_bCarried = 1;
  if (m_vCarryOver.Count() <= hero) m_vCarryOver.resize(hero + 1);
  PadToResetSizes();
  cCarryOver& carry = m_vCarryOver[hero];
  const iProgressRules& rules = ProgressRules();
  for (int k = 0; k < kCarryItems; k++) {
    if (!rules.CarryItem(k)) continue;
    switch (k) {
      case ITEM_APPEAR:
        carry.m_Def.m_sAppearFx = a;
        carry.m_Def.m_cAppearFxMode = static_cast<uint8_t>(b);
        carry.m_Def.m_cAppearFxRepeat = static_cast<uint8_t>(c);
        break;
      case ITEM_HP: carry.m_nCarryHp = hp; break;
      case ITEM_SP: carry.m_nCarrySp = sp; break;
      case ITEM_TIME: carry.m_nCarryTime = time; break;
      case ITEM_LIVES: carry.m_nCarryLives = lives; break;
      case ITEM_MUSIC: carry.m_nCarryBgm = music; break;
      default: kDefItems[k](carry.m_Def, def); break;
    }
    m_vCarriedItems[k] = 1;
  }
}

void cSaveData::RestoreCarryOver(int hero, cCharaDef& def) {
  if (!m_bCarried || hero < 0 || hero >= m_vCarryOver.Count()) return;
  PadToResetSizes();
  const cCarryOver& carry = m_vCarryOver[hero];
  for (int k = 0; k < kCarryItems; k++) {
    if (!m_vCarriedItems[k]) continue;
    switch (k) {
      case ITEM_GRAPHIC:
        kDefItems[k](def, carry.m_Def);
        if (def.m_sGraphic == 0) def.m_sGraphic = 1;
        break;
      case ITEM_ANIME:
        if (def.m_sAnimeSet != carry.m_Def.m_sAnimeSet) def.m_sAnimeSet = carry.m_Def.m_sAnimeSet;
        break;
      case ITEM_HP:
      case ITEM_SP:
        break;  // GetCarryOverPair
      case ITEM_TIME: g_PlayStage.m_nTimeLimit = carry.m_nCarryTime; break;
      case ITEM_LIVES: m_nLives = carry.m_nCarryLives; break;
      case ITEM_MUSIC: g_PlayStage.m_nBgm = carry.m_nCarryBgm; break;
      default: kDefItems[k](def, carry.m_Def); break;
    }
  }
}

void cSaveData::GetCarryOverPair(int hero, int& hp, int& sp) const {
  if (!m_bCarried || hero < 0 || hero >= m_vCarryOver.Count()) return;
  const cCarryOver& carry = m_vCarryOver[hero];
  if (m_vCarriedItems.Count() > ITEM_HP && m_vCarriedItems[ITEM_HP]) hp = carry.m_nCarryHp;
  if (m_vCarriedItems.Count() > ITEM_SP && m_vCarriedItems[ITEM_SP]) sp = carry.m_nCarrySp;
}

void cSaveData::ClearCarryFlags() {
  const iProgressRules& rules = ProgressRules();
  for (int k = 0; k < kCarryItems && k < m_vCarriedItems.Count(); k++)
    if (rules.DropAfterMiss(k)) m_vCarriedItems[k] = 0;
}
