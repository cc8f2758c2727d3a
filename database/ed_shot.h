// Shot settings: the optional settings record of the attack and summon
// commands ("ショット", "ソード", "ブロック召喚", "キャラ召喚", "アイテム召喚").
// A command holds at most one, never shared; every attack object made from it
// keeps its own copy. Steps (`...Step`) are added per further shot.
#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "foundation/record.h"

class cEdShot : public cRecord {
 public:
  int8_t m_cObjCount = 0;       // objects the formation places per shot
  int8_t m_cFormation = 0;      // ShotFormationNames
  int16_t m_sFormParam[3] = {}; // ShotFormationParams
  int8_t m_cAim = 0;            // "落雷", "包囲": 0 target in slot m_cTargetA, 1 hero, 2 user
  int8_t m_cDir = 0;            // direction choice (DirNames)
  int8_t m_cShotOpt2 = 0;       // how "直進A", "直進B" and "拡散" set up their first object
  int8_t m_cTargetA = 0;        // target slot 0..3 consulted when firing
  int16_t m_sAngle = 0;         // degrees, first shot
  int16_t m_sAngleStep = 0;
  int8_t m_cAngleMirror = 0;    // angle becomes 360 - angle while the user faces right
  int16_t m_sAngleRand = 0;     // random spread +-this
  int8_t m_cShotOpt3 = 0;
  int8_t m_cCount = 0;          // shots minus one
  int16_t m_sXOfs = 0;
  int16_t m_sXOfsStep = 0;
  int16_t m_sYOfs = 0;
  int16_t m_sYOfsStep = 0;
  int8_t m_cMirrorX = 0;        // X offset negated while the user faces right
  int8_t m_cMirrorY = 0;
  int16_t m_sGraphic = 0;       // shot sheet 0..119
  int8_t m_cShotOpt5 = 0;
  int8_t m_cHidden = 0;         // the attack object is not drawn
  int8_t m_cUserFaction = 0;    // shots and swords take the user's faction
  int8_t m_cFaction = 0;
  int8_t m_cShotOpt9 = 0;
  int8_t m_cSize = 0;           // half blocks, at least 1
  int8_t m_cShotOpt10 = 0;
  int8_t m_cTrajectory = 0;     // "ショット": ShotTrajectoryNames; "ソード": the sword type
  int16_t m_sTrajParam[3] = {}; // ShotTrajectoryParams
  int8_t m_cTargetB = 0;        // target slot whose character becomes the object's target
  int8_t m_cScrollSync = 0;     // moves with the automatic scroll
  int16_t m_sSpeed = 0;         // tenths
  int16_t m_sSpeedStep = 0;
  int8_t m_cAccel = 0;
  int16_t m_sAccel = 0;         // tenths
  int16_t m_sAccelStep = 0;
  int16_t m_sRange = 0;         // half blocks, first shot
  int8_t m_cUseRange = 0;
  int16_t m_sRangeStep = 0;
  int8_t m_cStopAtRange = 0;    // stops instead of vanishing at the end of the range
  int8_t m_cUseLife = 0;
  int16_t m_sLife = 0;          // tenths of a second, first shot
  int16_t m_sLifeStep = 0;
  int8_t m_cShotOpt17 = 0;
  int8_t m_cPierce = 0;         // passes through ordinary characters
  int8_t m_cPierceBlock = 0;    // passes through block characters
  int8_t m_cClash = 0;          // takes part in collisions between attack objects
  int8_t m_cClashPower = 0;
  int32_t m_nPower = 0;         // "威力"
  int16_t m_sShotOpt23 = 0;
  int8_t m_cImpact = 0;         // "衝撃"
  int16_t m_sEffect = 0;        // database effect index
  int8_t m_cItemPalette = 0;    // item carried: 0 none, 1 common palette, 2 stage palette
  int16_t m_sItem = 0;
  int8_t m_cBlockMode = 0;      // BlockSummonNames
  int8_t m_cShotOpt26 = 0;
  int8_t m_cShotOpt27 = 0;
  int8_t m_cSummonPalette = 0;  // 0 common palette, 1 stage palette
  int16_t m_sSummon = 0;        // index of the summoned definition
  int8_t m_cFactionMode = 0;    // ShotTeamNames
  int8_t m_cShotOpt28 = 0;
  int8_t m_cReverseFacing = 0;  // the summoned object faces away from the user
  int8_t m_cHitTrigger = 0;     // a hit also fires the user's attack triggers
  int8_t m_cHitFlowId = 0;      // ... of the flows with this id (0 all)

  cEdShot() { SetDefault(); }
  // Reset, then the defaults.
  void SetDefault();

  // Settings the command parameters name by role, stored in members of their own.
  // Draw layer 0..7 of the attack object.
  int8_t& ZLayer() { return m_cShotOpt9; }
  // Repetitions of the formation minus one ("発射数に対する分身数").
  int8_t& ClonesPerCount() { return m_cCount; }
  // Vanish value ("消滅値"); 1 = the shot passes through blocks.
  int8_t& VanishValue() { return m_cShotOpt17; }
  // Lifetime of a summoned character or item, tenths of a second (limits its
  // life when m_cUseLife is set).
  int16_t& SummonLife() { return m_sLife; }

  // Offsets of shot i: base + i x step, negated when facing right (1) with the
  // axis's mirror flag set.
  double GetOffsetX(int index, int facing) const;
  double GetOffsetY(int index, int facing) const;

  // A size of 0 or less becomes 1; an effect index that is not below the
  // database's number of effects becomes 0.
  void CheckValues();

  void Load(cDataFile& file) override;
  void Save(cDataFile& file) override;

 protected:
  void Declare(int version) override;
};

// Gives a command new shot settings with their defaults.
void MakeEdShot(boost::shared_ptr<cEdShot>& shot);
