// The common base of every object that lives in a stage (characters, items,
// shots and swords): identity, facing, frame animation, position and extent
// in stage pixels, speeds, scale with its base sizes, the screen rectangle and
// the block cells covered, and the operations that move, clamp and probe it.
#pragma once

#include <cstdint>

#include "graphics/anime/anime_pattern.h"
#include "objects/chara/rect_d.h"

class cCmdState;
class cCond;
class cStageSetting;

struct cRectI {
  int32_t m_nLeft = 0, m_nTop = 0, m_nRight = 0, m_nBottom = 0;
};

// Codes of ClampX / ClampY: where the body was.
enum eClampCode : int {
  CLAMP_IN_VIEW = 0,
  CLAMP_OUT_VIEW_NEAR = 1,   // beyond the view's top or left (x: either side)
  CLAMP_OUT_AREA_NEAR = 2,   // above or left of the play area (x: either side)
  CLAMP_AT_OUTER_NEAR = 3,   // stopped at the outer top or left edge (x: either edge)
  CLAMP_OUT_VIEW_FAR = 4,    // beyond the view's bottom
  CLAMP_OUT_AREA_FAR = 5,    // below the play area (fallen out)
  CLAMP_AT_OUTER_FAR = 6,    // stopped at the outer bottom edge
};
// Clamp modes: inside the scroll limits, the play area, the outer edge.
enum eClampMode : int { CLAMP_TO_VIEW = 0, CLAMP_TO_AREA = 1, CLAMP_TO_OUTER = 2 };

// The movement types of a definition.
struct cMoveTypeRow {
  int32_t flying;
  uint8_t moveMode;
};

class cStageObj {
 public:
  int32_t m_nId = 0;
  int32_t m_nSetupMark = 0;   // 2147483647 after set-up
  int32_t m_nFacing = 0;      // 0 left, otherwise right
  int16_t m_nPlaceParam = 0;  // the object's number given to set-up
  int32_t m_nGraphic = 0;
  int32_t m_nGraphicSpare = 0;
  cAnimePattern m_Anime;
  cRectI m_rcScreen;
  int32_t m_nGfxOffX = 0, m_nGfxOffY = 0, m_nGfxW = 0, m_nGfxH = 0;
  int32_t m_nBaseGfxOffX = 0, m_nBaseGfxOffY = 0, m_nBaseGfxW = 0, m_nBaseGfxH = 0;
  int32_t m_nGfxSpare = 0;
  int32_t m_nSide = 0;       // 0 the hero's side, 1 enemies
  int32_t m_nKindB = 0;      // for a hero the player number
  int32_t m_nPassGroup = 0;  // block-passing group (the faction)
  cRectD m_rcPos;            // the body box
  int32_t m_nBlockL = 0, m_nBlockT = 0, m_nBlockR = 0, m_nBlockB = 0;
  double m_dSpeedX = 0, m_dSpeedY = 0;    // pixels per sub-step
  double m_dImpactX = 0, m_dImpactY = 0;  // added to the speed each sub-step
  double m_dDecel = 0;                    // impact decay per sub-step
  int32_t m_nMoveSpareA = 0, m_nMoveSpareB = 0;
  int32_t m_bDecayImpactX = 0, m_bDecayImpactY = 0;
  int32_t m_bSyncScroll = 0;
  int32_t m_nW = 0, m_nH = 0;
  int32_t m_nBaseW = 0, m_nBaseH = 0;
  int32_t m_bFlying = 0;
  uint8_t m_nMoveMode = 0;
  int32_t m_bActive = 0;
  int32_t m_bOnScreen = 0;
  uint8_t m_cEndSpare = 0;

  cStageObj() = default;
  cStageObj(const cStageObj& other) { CopyFrom(other); }
  cStageObj& operator=(const cStageObj&) = delete;

  // The virtual operations, in slot order.
  virtual ~cStageObj() = default;
  virtual void CopyFrom(const cStageObj& other);
  virtual void SetScale(int newScale, int oldScale, int keepFlag);
  virtual void OnScaleChanged(int /*scale*/) {}
  virtual void KeepBottomOnScale(int /*newScale*/, int /*oldScale*/, int /*keepFlag*/) {}
  virtual void UpdateHitBoxX() {}
  virtual void UpdateHitBoxY() {}
  virtual void SetCenter(int /*x*/, int /*y*/) {}
  virtual void SetCenterAndStop(int /*x*/, int /*y*/, cCmdState* /*move*/) {}
  virtual void SetCenterX(int /*x*/) {}
  virtual void SetCenterXAndStop(int /*x*/, cCmdState* /*move*/) {}
  virtual void SetCenterY(int /*y*/) {}
  virtual void SetCenterYAndStop(int /*y*/, cCmdState* /*move*/) {}

  void Setup(int id, int side, int kindB, int passGroup, int graphic, const AnimeStepSrc* const* anime,
             int animeStart, int gfxOffX, int gfxOffY, int w, int h, int gfxW, int gfxH, int facing, int moveType,
             int placeParam);
  void KeepCentreXOnScale(int newScale, int oldScale, int keepFlag);
  int FacingSign() const { return m_nFacing != 0 ? 1 : -1; }

  // Movement (one sub-step).
  void ApplyGravity();
  int MoveXBySpeed(int mode);
  int MoveYBySpeed(int mode);
  void DecayImpact(double& value, int enabled) const;
  int ClampX(int mode);
  int ClampY(int mode);

  // Block probes.
  bool HitsBlockAtCorners() const;
  bool CornerBlockHasAttr() const { return HitsBlockAtCorners(); }

  // Visibility and area.
  void UpdateScreenRect();
  bool IsOnScreen() const { return IsOnScreenAxes(false, false); }
  bool IsOnScreenAxes(bool ignoreX, bool ignoreY) const;
  bool OverlapsRect(double left, double top, double right, double bottom) const;
  bool IsInsideStage(bool outer) const;
  bool IsOutOfArea(const cStageSetting& area) const;
  // Distance condition (kind 7) between this subject and `other` (hero 1 or
  // a target); false without one.
  bool CheckDistanceCond(const cCond& cond, cStageObj* other);

  // The right edge of the body from the position and the columns covered.
  void RefreshRectX();
  void RefreshRectY();
};

extern const cMoveTypeRow kMoveTypeTable[4];

// The impact decay per sub-step of a stop-ease value (hundredths of a pixel
// per frame per frame).
double DecelFromStopEase(int16_t stopEase);
