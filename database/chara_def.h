// Character definitions: one character of a palette (the common palette's or
// a stage's), a placed character of a stage (with its placement fields), the
// hero's definition carried over in the save data, and the copy every
// run-time character keeps. It holds the character's looks, movement,
// statuses, appearance conditions and flows. A definition may take any of 37
// property groups from another palette entry (inheritance, resolved once when
// it is loaded).
#pragma once

#include <cstdint>
#include <string>

#include "database/cond.h"
#include "database/flow.h"
#include "database/graphic_sheet.h"
#include "foundation/containers.h"
#include "foundation/record.h"

inline constexpr int kCharaInheritGroups = 37;

// Controllers (the character kind): the player's hero or a computer character.
enum eCharaController : uint8_t { CHARA_PLAYER = 0, CHARA_COMPUTER = 1 };

class cCharaDef : public cRecord {
 public:
  uint8_t m_cSrcKind = 0;       // inheritance source palette: 0 none, 1 common, 2 stage
  int16_t m_sSrcIndex = 0;      // entry of that palette's character list; 0 = none
  std::string m_strName;
  uint8_t m_cCondMode = 0;      // 0 all conditions must hold, 1 one is enough
  uint8_t m_cCondOnce = 0;      // once they have held they count as held
  uint8_t m_cFacing = 0;        // initial facing: 0 left, 1 right
  uint8_t m_cExtraSummons = 0;  // a summon makes this many more, copy n at offset n
  int16_t m_sOffsetXBase = 0;   // position offset of copy n: n x step + base
  int16_t m_sOffsetXStep = 0;
  int16_t m_sOffsetYBase = 0;
  int16_t m_sOffsetYStep = 0;
  uint8_t m_cMirrorX = 0;       // the offset is negated when facing right
  uint8_t m_cMirrorY = 0;
  int16_t m_sGraphic = 0;
  uint8_t m_cSheet = 1;         // eGraphicSheet
  int16_t m_sFrame = 0;         // the cell's column (the base row of the run-time character)
  int16_t m_sAnimeSet = 0;      // AnimeSet.dat
  uint8_t m_cZ = 3;             // Z layer 0..7
  uint8_t m_cTransparent = 0;
  int16_t m_sAppearFx = 0;      // CharaEffect.dat; 0 none
  uint8_t m_cAppearFxMode = 0;  // 0 normal, 1 reversed, 2 forth and back
  uint8_t m_cAppearFxRepeat = 1;
  int16_t m_sDeathFx = 0;       // CharaEffect.dat
  uint8_t m_cDeathFxMode = 0;
  uint8_t m_cMarkShow = 0;      // 0 no mark, 1 shown, 2 shown in the editor only
  int16_t m_sMark = 0;          // 0..119
  uint8_t m_cController = CHARA_COMPUTER;  // eCharaController
  uint8_t m_cPlayer = 0;        // player whose keys the flows read (0 = player 1)
  uint8_t m_cFaction = 1;       // 0..7
  uint8_t m_cCharaId = 0;       // 0..99
  uint8_t m_cFlying = 0;        // 0 off, 1 passes blocks, 2 stopped by blocks, 3 dies on blocks
  uint8_t m_cFixedFacing = 1;
  uint8_t m_cInvincible = 0;    // 0 off, 1 shots hit, 2 shots pass through
  uint8_t m_cInvDisplay = 0;    // display setting while invincible; 0 none
  uint8_t m_cBlockChara = 0;    // the character acts as a block
  uint8_t m_cScale = 1;         // giant scale: n = n x n times the area (1..10)
  uint8_t m_cSyncScroll = 0;    // moves with the automatic scroll
  uint8_t m_cSightShape = 0;    // 0 whole screen, 1/2 circle around/in front, 3/4 square around/in front
  uint8_t m_cSightRange = 0;    // half blocks (0..40)
  int32_t m_nMaxHp = 10;
  int32_t m_nMaxSp = 0;
  int16_t m_sStopEase = 10;     // ease of stopping (0..200)
  uint8_t m_cHitRange = 0;      // hit-range choice 0..3
  int32_t m_nBodyPower = 0;
  int8_t m_cBodyImpact = 0;     // -20..20
  int16_t m_sEffect = 0;        // Effect.dat
  int32_t m_nDefence = 0;       // 0..999999
  uint8_t m_cImpactResist = 0;  // 0..20
  int32_t m_nScore = 0;         // gained when defeated
  uint8_t m_cSetting = 1;       // kept for the run-time character
  uint8_t m_cGroupMember = 0;   // belongs to activation group m_sGroup
  int16_t m_sGroup = 0;
  uint8_t m_cActArea = 0;       // 0 on screen, 1 x only, 2 y only, 3 everywhere
  uint8_t m_cActRule = 0;       // 0 area or group, 1 the same and then for good, 2 neither

  int16_t m_sPlaceX = 0;        // placement (placed characters only)
  int16_t m_sPlaceY = 0;
  int32_t m_nPlaceLink = 0;     // linked placed item; -1 none
  cVector<uint8_t> m_vInherit;  // per group: non-zero takes it from the source
  cCondVector m_vCond;
  cFlowVector m_vFlow;

  cCharaDef();
  // The defaults, placement link 0 (x and y kept), kCharaInheritGroups zero
  // flags; conditions and flows are kept. Returns true.
  bool SetDefault();

  // Body, placement, flags, conditions, flows; test-play flows dropped unless
  // kept; the conversions of older files; inheritance; Validate.
  void Load(cDataFile& file) override;
  // The body and what Load appends to it, at their smallest.
  int64_t MinStoredSize(int version) override;
  // Validate, then the layout Load reads.
  void Save(cDataFile& file) override;

  // Indexes brought into range; empty flows dropped.
  void Validate();
  // The palette checks of every flow (once all lists are loaded).
  void ValidateFlows();
  // Copies the groups whose flag is set from the source entry.
  void ApplyInheritance();

  // The position offset of copy n of a summon (n = 0 for a placement).
  double CalcOffsetX(int n, int facing) const;
  double CalcOffsetY(int n, int facing) const;

  // What play reads by role.
  // A placed character refers to its palette entry through the inheritance
  // source; an empty placement has index 0. FindHeroIndex of a stage takes the
  // first placed character that IsHeroCandidate.
  int16_t HeroMarker() const { return m_sSrcIndex; }
  bool IsHeroCandidate() const { return HeroMarker() != 0 && CharaKind() == CHARA_PLAYER; }
  // 0 the hero, 1 an ordinary character (only kind 1 is summoned).
  uint8_t CharaKind() const { return m_cController; }
  // 0 the hero's side, 1 the enemies.
  uint8_t Side() const { return m_cController; }
  // The second kind value: for a hero the player whose keys drive it.
  uint8_t KindB() const { return m_cPlayer; }
  // The faction: the block-passing group of the run-time object, the index
  // of the stage's per-faction lists and a summon's own faction.
  uint8_t PassGroup() const { return m_cFaction; }
  uint8_t OwnFaction() const { return m_cFaction; }
  int16_t BaseRow() const { return m_sFrame; }
  uint8_t MoveType() const { return m_cFlying; }
  uint8_t LightMode() const { return m_cSightShape; }
  uint8_t ViewRange() const { return m_cSightRange; }
  uint8_t InvincibleColour() const { return m_cInvDisplay; }
  uint8_t ActivationMode() const { return m_cActArea; }
  // Activation rule 1: once active, the character stays active.
  bool StayActive() const { return m_cActRule == 1; }

 protected:
  void Declare(int version) override;

 private:
  void ConvertOldVersion(int version);
};

using CharaInheritOp = void (*)(cCharaDef& target, const cCharaDef& source);
extern const CharaInheritOp PropInheritTable[kCharaInheritGroups];
