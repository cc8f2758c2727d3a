// Shots and swords: the attack objects of the shot and sword commands. A
// shot flies by its velocity, an optional acceleration, the scroll it may
// follow and its trajectory until its range or lifetime ends; a sword follows
// its owner through the frames of its sword type. Both live by value in the
// stage's shot list and by pointer in the shot list of their faction.
#pragma once

#include <cstdint>
#include <list>

#include "database/cmd_kinds.h"
#include "database/ed_shot.h"
#include "foundation/containers.h"
#include "objects/chara/chara.h"
#include "objects/chara/rect_d.h"
#include "objects/chara/stage_obj.h"

class cSwordTypeSub;
struct DDSURFACEDATA;

// Command kinds that make attack and summon objects.
enum eShotCmdKind : int {
  SHOT_CMD_SHOT = CMD_SHOT,
  SHOT_CMD_SWORD = CMD_SWORD,
  SHOT_CMD_SUMMON_BLOCK = CMD_SUMMON_BLOCK,
  SHOT_CMD_SUMMON_CHARA = CMD_SUMMON_CHARA,
  SHOT_CMD_SUMMON_ITEM = CMD_SUMMON_ITEM,
};

// Link kinds of a shot in a character's m_vShotLinks.
inline constexpr int kShotLinkTarget = 0;
inline constexpr int kShotLinkOwner = 4;

// Where and how one object of a volley starts (pixels per frame, stage
// pixels of the top-left corner, degrees).
struct ShotSpawn {
  int32_t m_nIndex = 0;  // repetition number within the volley
  double m_dSpeed = 0;
  int32_t m_nAngle = 0;
  int32_t m_nRange = 0;  // half blocks
  int32_t m_nLife = 0;   // tenths of a second
  double m_dVelX = 0, m_dVelY = 0;
  int32_t m_nX = 0, m_nY = 0;
  int32_t m_nBaseX = 0, m_nBaseY = 0;
  int32_t m_nStepX = 0, m_nStepY = 0;
  int32_t m_nRowStepX = 0, m_nRowStepY = 0;
  int32_t m_nW = 0, m_nH = 0;
  int32_t m_nOffX = 0, m_nOffY = 0;
  int32_t m_nDirCode = 0;
};

class cShot : public cStageObj, public iCharaLinkHolder {
 public:
  int32_t m_nOwnerId = 0;
  int32_t m_bShot = 1;   // 1 shot, 0 sword
  int32_t m_nRange = 0;  // sub-steps left of the range
  int32_t m_nLife = 0;   // sub-steps left of the lifetime
  int32_t m_nStep = 0;   // shot: sub-steps of the trajectory; sword: of the frame
  int32_t m_nSwordFrame = 0;
  double m_dAccel = 0;      // acceleration magnitude
  double m_dTrajSpeed = 0;  // pixels per sub-step, set by the trajectories
  double m_dVelX = 0, m_dVelY = 0;
  int32_t m_bAccel = 0;
  int32_t m_nTrajStepA = 0;  // where the trajectory turns, aims or starts homing
  int32_t m_nTrajStepB = 0;  // where homing ends
  int32_t m_bTrajDone = 0;
  double m_dWavePhase = 0;
  int32_t m_nWaveSpareA = 0, m_nWaveSpareB = 0;
  double m_dWaveSin = 0, m_dWaveCos = 0;                       // sideways direction of the wave
  cRectD m_rcHit;                                              // stage pixels, right and bottom inclusive
  int32_t m_nHitX = 0, m_nHitY = 0, m_nHitW = 0, m_nHitH = 0;  // scaled
  int32_t m_nBaseHitX = 0, m_nBaseHitY = 0, m_nBaseHitW = 0, m_nBaseHitH = 0;
  // Ids of the characters this shot has hit already.
  cVector<int32_t> m_vHitIds;
  cEdShot m_Settings;
  cChara* m_pTarget = nullptr;
  cChara* m_pOwner = nullptr;
  int32_t m_nReserved = 0;
  int32_t m_bOwnerTrigger = 0;
  uint8_t m_cOwnerTriggerParam = 0;
  // Removed by a command while the stage walked its shots: the walk takes it
  // out at its next update.
  int32_t m_bRemoveMark = 0;
  // The stage's faction list that holds this shot and its place there (set
  // when the stage takes the shot in; a copy is in no list), so that the shot
  // leaves that list and the stage's without a search.
  std::list<cShot*>* m_pFactionList = nullptr;
  std::list<cShot*>::iterator m_itFaction{};
  // Its place in the stage's shot list, valid while m_pFactionList is set.
  std::list<cShot>::iterator m_itStage{};
  // Where this shot's links sit in its target's and its owner's
  // m_vShotLinks, -1 when it has none there (a copy is linked nowhere), so
  // that a shot leaves them without a search.
  int32_t m_nTargetLinkAt = -1;
  int32_t m_nOwnerLinkAt = -1;

  cShot();
  cShot(const cShot& other);
  cShot& operator=(const cShot&) = delete;
  ~cShot() override;

  // The base's operations a shot fills in.
  void OnScaleChanged(int scale) override;
  void KeepBottomOnScale(int newScale, int oldScale, int keepFlag) override;
  void UpdateHitBoxX() override;
  void UpdateHitBoxY() override;

  // iCharaLinkHolder: the character named by the link goes.
  void DropCharaLink(int kind) override;
  void MoveCharaLink(int kind, int index) override;
  // Takes this shot's link records off its target and owner and forgets both.
  void Unlink();
  // Records {this, 0} at the target (aiming and homing at the target) or
  // clears the target, and {this, 4} at the owner.
  void Link();
  // Records {this, 4} at the owner alone, once.
  void LinkOwner();

  // kind 11 makes a shot, 12 a sword.
  void Setup(int id, cChara* owner, int kind, const cEdShot& settings, const ShotSpawn& spawn);

  // One sub-step; 1 when the object is to be removed.
  int Update();
  int UpdateSword();
  int UpdateObject() { return m_bRemoveMark ? 1 : (m_bShot ? Update() : UpdateSword()); }
  int MoveX();
  int MoveY();
  // The horizontal stage clamp: 3 when the shot was pushed back inside.
  int ClampX();
  // 1 when an active block lies under the shot.
  int HitsBlock() const;
  // Draws the shot or sword; `hold` keeps the animation where it is.
  void Draw(DDSURFACEDATA* target, bool hold);

  // Trajectory helpers: the acceleration split along the velocity or a
  // direction, the velocity toward a character's centre at the trajectory
  // speed (false without one), and a steer toward it.
  void SplitAlong() { SplitAlong(m_dVelX, m_dVelY); }
  void SplitAlong(double dx, double dy);
  bool AimAt(const cChara* target, double* vx, double* vy);
  void Steer(cChara* target);

  // The settings' scale (0 counts as 1).
  int ScaleValue() const { return m_Settings.m_cSize > 0 ? m_Settings.m_cSize : 1; }
  // The sword type's frame at the sword frame index (bounds-tested).
  const cSwordTypeSub& SwordFrame() const;

 private:
  void CopyShotFields(const cShot& o);
  // Takes the link of that kind off the character, when this shot has one there.
  void UnlinkFrom(cChara* chara, int kind);
  int32_t& LinkAt(int kind);
};

// Trajectory routine of a kind (run once per sub-step by cShot::Update).
using ShotTrajectory = void (*)(cShot& shot);
inline constexpr int kShotTrajectories = 10;
extern const ShotTrajectory ShotTrajectoryTable[kShotTrajectories];
