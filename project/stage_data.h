// A stage: one playable level and the whole content of its stage file. The
// settings (size, scrolling, timer, music, physics, banners, hit boxes) are the
// plain members of the record; then come the result lines, five out-of-area
// ranges, the three palettes of definitions, the placed blocks, characters and
// items, the background layers and the stage texts, and the end mark.
#pragma once

#include <cstdint>
#include <string>

#include "database/block_def.h"
#include "database/chara_def.h"
#include "database/item_def.h"
#include "foundation/record.h"
#include "project/stage_sub_records.h"

// The last int32 of every stage file from version 173 on.
inline constexpr int32_t kStageEndMark = 123456789;
inline constexpr int kStageEndMarkVersion = 173;
// Files of this version and later are tested for the end mark before loading.
inline constexpr int kStageEndMarkTestVersion = 174;
inline constexpr int kStageRangeCount = 5;
inline constexpr int kStageResultLines = 5;
// Files before version 754 get exactly this many texts.
inline constexpr int kStageTextCount = 1000;
// The hit-check levels the editor offers.
inline constexpr int kMinHitLevel = 1;
inline constexpr int kMaxHitLevel = 19;

// Which objects each out-of-area range applies to.
enum eStageRange : int {
  RANGE_CHARA = 0,        // ordinary characters
  RANGE_BLOCK_CHARA = 1,  // characters acting as blocks
  RANGE_ITEM = 2,
  RANGE_HERO_SHOT = 3,    // shots of the hero's side
  RANGE_ENEMY_SHOT = 4,   // shots of any other side
};

class cStageData : public cRecord {
 public:
  // Settings (stored in this order).
  int32_t m_nWidth, m_nEditorA, m_nEditorB, m_nHeight;
  int32_t m_bScrollMinX, m_bScrollMaxX, m_bScrollMinY, m_bScrollMaxY;
  int32_t m_nScrollMinX, m_nScrollMaxX, m_nScrollMinY, m_nScrollMaxY;
  int32_t m_nFps;
  int32_t m_bTimeLimit, m_nTimeLimit, m_nTimeWarning;
  int32_t m_bAutoScrollX, m_bAutoScrollY, m_nAutoScrollX, m_nAutoScrollY;
  double m_dGravity;
  int32_t m_nHitLevel, m_nShotHitLevel;
  int32_t m_nBgm, m_bBgmLoop, m_bBgmKeep;
  int32_t m_bLayers;
  int32_t m_bTakeCarryOver, m_bGiveCarryOver;
  int32_t m_bStatusWindow, m_bClearAutoEnd, m_bReplaySave;
  int32_t m_bStageBanner, m_bStartBanner, m_bClearBanner, m_bGameOverBanner;
  // Hero boxes.
  int32_t m_nHeroBoxW, m_nHeroBoxH, m_nHeroFlyBoxW, m_nHeroFlyBoxH;
  int32_t m_nHeroHitW, m_nHeroHitH, m_nHeroFlyHitW, m_nHeroFlyHitH;
  int32_t m_nHeroShotHitW, m_nHeroShotHitH, m_nHeroBox3W, m_nHeroBox3H;
  int32_t m_bHeroBoxBottom, m_bHeroFlyBoxBottom, m_bHeroHitBottom, m_bHeroFlyHitBottom;
  int32_t m_nShowBox, m_nShowHit, m_nShowShotHit, m_nShowBox3;
  int32_t m_nBoxColour, m_nHitColour, m_nShotHitColour, m_nBox3Colour;
  // Boxes of the other characters.
  int32_t m_nCharaBoxW, m_nCharaBoxH, m_nCharaFlyBoxW, m_nCharaFlyBoxH;
  int32_t m_nCharaHitW, m_nCharaHitH, m_nCharaFlyHitW, m_nCharaFlyHitH;
  int32_t m_nCharaShotHitW, m_nCharaShotHitH;
  int32_t m_bCharaBoxBottom, m_bCharaFlyBoxBottom, m_bCharaHitBottom, m_bCharaFlyHitBottom;
  // Item and shot boxes.
  int32_t m_nItemBoxW, m_nItemBoxH;
  int32_t m_nHeroShotW, m_nHeroShotH, m_nSpare1, m_nSpare2;
  int32_t m_nCharaShotW, m_nCharaShotH, m_nSpare3, m_nSpare4, m_nSpare5;
  int32_t m_nAreaW, m_nAreaH;
  // Movement constants derived from the hit-check level (SetHitCheckLevel).
  int32_t m_nSteps;
  double m_dSteps, m_dSteps2, m_dMaxSpeed, m_dStepGravity, m_dStepMaxSpeed;
  int32_t m_nAirSteps;
  int32_t m_bOnScreenOnly;
  int32_t m_nHeroInvincibleTo, m_nHeroInvincible, m_nCharaInvincibleTo, m_nCharaInvincible;
  std::string m_strName;

  cVector<int32_t> m_vResultLines;
  cStageSetting m_OutOfArea[kStageRangeCount];
  cVector<cBlockDef> m_vBlockPalette;
  cVector<cCharaDef> m_vCharaPalette;
  cVector<cItemDef> m_vItemPalette;
  cVector<cBlockDef> m_vBlocks;
  cVector<cCharaDef> m_vCharas;
  cVector<cItemDef> m_vItems;
  cVector<cStageSubRec> m_vBackLayers;
  cVector<cStringRec> m_vTexts;

  // Run-time members, not stored.
  int32_t m_nSteps6;            // six times m_nSteps
  std::string m_strPath;        // the stage file last loaded for play, relative
  int32_t m_bNumbered = 0;      // the numbered-name flag of that load
  int32_t m_bLoaded = 0;        // 1 once the loader has read the file

  cStageData();
  void SetDefault();
  // The default hit boxes, their placements and display (settings 37 to 85).
  void SetDefaultBoxes();

  // The stage file's body after its version, and the conversions of old files.
  void Load(cDataFile& file) override;
  void Save(cDataFile& file) override;
  // A stage file made of the settings part of `settings` (settings, result
  // lines, ranges, layers, texts) and this stage's palettes and placements.
  void SaveWith(cDataFile& file, cStageData& settings);
  // The consistency pass run at the end of every load and the start of every save.
  void Normalize();

  // Stores the hit-check level (taken into 1..19) and derives the movement
  // constants from it and the gravity.
  void SetHitCheckLevel(int level);

  // Index in m_vCharas of the first placed hero; -1 when there is none.
  int FindHeroIndex() const;
  bool HasHero() const { return FindHeroIndex() != -1; }

 protected:
  void Declare(int version) override;

 private:
  void LoadPalettes(cDataFile& file);
  void LoadPlacements(cDataFile& file);
  void ConvertOldVersion(int version);
  void SaveSettingsHead(cDataFile& file);
  void SavePalettesAndPlacements(cDataFile& file);
  void SaveSettingsTail(cDataFile& file);
};
