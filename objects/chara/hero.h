// The player's character: driven by a player's key state through its flows,
// keeps the view centred on itself, jumps with a hold-to-extend rule, has a
// third hit box, can show its hit rectangles and runs the system commands of
// the items it takes.
#pragma once

#include <cstdint>

#include "database/flow_cmd.h"
#include "objects/chara/chara.h"

// One rectangle drawn when the stage shows hit boxes.
struct cHitRect {
  int32_t m_nType = 0;     // eHitRectType
  int32_t m_nMode = 0;     // 0 not shown, 1 filled box, 2 one-pixel outline
  int32_t m_nColour = 0;   // palette entry
  int32_t m_nX = 0, m_nY = 0, m_nW = 0, m_nH = 0;
  int32_t m_nCycle = 0;    // colour cycle counter 0..31
};
enum eHitRectType : int { HITRECT_BLOCK = 0, HITRECT_HIT_A = 1, HITRECT_HIT_C = 2, HITRECT_HIT_B = 3 };

// Jump height modes of the jump command's first parameter.
enum eJumpHeightMode : int { JUMP_FIXED = 0, JUMP_BY_KEY = 1, JUMP_BY_INERTIA = 2 };

class cHero : public cChara {
 public:
  const cKeyState* m_pKeys = nullptr;
  int32_t m_nJumpHold = 0;    // frames the jump key has been held in this jump
  int32_t m_bJumpArmed = 1;   // a new jump may start
  int32_t m_bJumpCut = 0;     // forces the release path
  int32_t m_bJumpDone = 0;    // a jump was processed in this frame
  int32_t m_nPrevFacing = 0;
  cAnimePattern m_Anime2;
  int32_t m_bRestorePending = 0;
  cRectD m_rcSaved;
  int32_t m_bRestorePending2 = 0;
  cList<int32_t> m_lLinked;   // ids of the objects linked to the hero
  // The floor effect set by the block interactions.
  int32_t m_nFloorKind = 0;
  double m_dFloorFactor = 1;
  int32_t m_nFloorLeft = 0;   // sub-steps it still lasts
  double m_dInertiaStep = 0;  // 4 / n
  int32_t m_nFlowFrames = 0;
  cHitBox m_HitC;
  cVector<cHitRect> m_vHitRects;
  cVector<cFlowCmd> m_vSysCmds;  // change-flow commands waiting for the flows to step
  cBindingList m_lSysBindings;   // bindings for the next system command
  cList<int32_t> m_lPending;
  int32_t m_nTypeChange = 0;     // frames left of a movement-type change
  // What the stage's frame sets on the hero.
  int32_t m_bKeysDisabled = 0;
  int32_t m_bButtonsDisabled = 0;
  int32_t m_nFootItemCool = 0;   // sub-steps before a foot block hands out an item again

  cHero() = default;
  cHero(const cHero& other);
  cHero& operator=(const cHero& other);
  ~cHero() override = default;

  void OnScaleChanged(int scale) override;
  void UpdateHitBoxX() override;
  void UpdateHitBoxY() override;
  cItem* GetNpcExt() override { return nullptr; }
  int AfterMoveX() override;
  int AfterMoveY() override;
  int MoveX() override;
  int MoveY() override;
  int RunFlows(int deathRun) override;
  void Jump(cCmdState& jump) override;

  // Set-up for a stage (a scale of 0 in the definition becomes 1).
  void StageStart(int id, cCharaDef& def, int p1, int p2, int p3, int p4, cChara* parent);
  void SetMoveType(int type, int applyScale, int saveRect, int markChange);
  void BuildHitRects();
  // The hero's screen rectangle (whole pixels of the view when scrolling
  // automatically).
  void UpdateScreenRect();
  int ValidateFramePos();
  bool IsUnlinked(int id) const;
  void RemoveLink(int id);
  void SavePrevState() { m_pFootSeenPrev = m_pFootSeen; }
  void SavePrevFacing() { m_nPrevFacing = m_nFacing; }
  void DrawWithHitRects(DDSURFACEDATA* target, bool noAdvance);
  void DrawLight(DDSURFACEDATA* target);
  // Runs the system commands of a taken item for this hero, with the item's
  // two values as the current flow variables: 0, the non-zero result of the
  // command that ended the list (1 after a stage clear), or 2 when the
  // hero's HP is 0 or below.
  int RunSysCommands(cItem& item);
  // A rising 16 x 16 graphic (graphic kind, number, frame) for 30 frames at
  // a stage position (pixels), owned by this hero.
  void ShowNumberPopup(int x, int y, int kind, int number, int frame);

 private:
  void CopyHeroFields(const cHero& other);
  void SetBodyBox(bool flying);
  bool JumpKeyHeld() const;
};

