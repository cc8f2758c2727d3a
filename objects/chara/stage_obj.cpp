/*
 * Sets up, copies and rescales the data shared by the objects of a stage. Sizes and offsets are
 * kept twice, as current values and as bases at scale 1, and SetScale recomputes the current ones
 * from the bases, so repeated changes do not build up errors. The position is corrected next, and
 * the OnScaleChanged hook of the derived class runs last.
 */
#include "objects/chara/stage_obj.h"

#include "objects/world/step_consts.h"

const cMoveTypeRow kMoveTypeTable[4] = {
    {0, 1},  // walking
    {1, 0},  // flying through blocks
    {1, 1},  // flying, stopped by blocks
    {1, 2},  // flying, dies on blocks
};

void cStageObj::Setup(int id, int side, int kindB, int passGroup, int graphic, const AnimeStepSrc* const* anime,
                      int animeStart, int gfxOffX, int gfxOffY, int w, int h, int gfxW, int gfxH, int facing,
                      int moveType, int placeParam) {
  m_nId = id;
  m_nSide = side;
  m_nKindB = kindB;
  m_nPassGroup = passGroup;
  m_nGraphic = graphic;
  m_nSetupMark = 2147483647;
  // Without a source the animation is left untouched, and the caller has to choose the pattern.
  if (anime) {
    m_Anime.Build(anime);
    m_Anime.SetPattern(animeStart, 1);
  }
  m_nGfxOffX = m_nBaseGfxOffX = gfxOffX;
  m_nGfxOffY = m_nBaseGfxOffY = gfxOffY;
  m_nGfxW = m_nBaseGfxW = gfxW;
  m_nGfxH = m_nBaseGfxH = gfxH;
  m_nW = m_nBaseW = w;
  m_nH = m_nBaseH = h;
  m_dSpeedX = m_dSpeedY = 0;
  m_dImpactX = m_dImpactY = 0;
  m_bActive = 0;
  m_bOnScreen = 0;
  m_cEndSpare = 0;
  m_nFacing = facing;
  m_nPlaceParam = static_cast<int16_t>(placeParam);
  // A type outside the table leaves the flying flag and the move mode as they were.
  if (moveType >= 0 && moveType < 4) {
    m_bFlying = kMoveTypeTable[moveType].flying;
    m_nMoveMode = kMoveTypeTable[moveType].moveMode;
  }
}

// The copy constructor relies on this list, so a new field that is missing here keeps its default
// in copies.
void cStageObj::CopyFrom(const cStageObj& o) {
  m_nId = o.m_nId;
  m_nSetupMark = o.m_nSetupMark;
  m_nFacing = o.m_nFacing;
  m_nPlaceParam = o.m_nPlaceParam;
  m_nGraphic = o.m_nGraphic;
  m_nGraphicSpare = o.m_nGraphicSpare;
  m_Anime = o.m_Anime;
  m_rcScreen = o.m_rcScreen;
  m_nGfxOffX = o.m_nGfxOffX;
  m_nGfxOffY = o.m_nGfxOffY;
  m_nGfxW = o.m_nGfxW;
  m_nGfxH = o.m_nGfxH;
  m_nBaseGfxOffX = o.m_nBaseGfxOffX;
  m_nBaseGfxOffY = o.m_nBaseGfxOffY;
  m_nBaseGfxW = o.m_nBaseGfxW;
  m_nBaseGfxH = o.m_nBaseGfxH;
  m_nGfxSpare = o.m_nGfxSpare;
  m_nSide = o.m_nSide;
  m_nKindB = o.m_nKindB;
  m_nPassGroup = o.m_nPassGroup;
  m_rcPos = o.m_rcPos;
  m_nBlockL = o.m_nBlockL;
  m_nBlockT = o.m_nBlockT;
  m_nBlockR = o.m_nBlockR;
  m_nBlockB = o.m_nBlockB;
  m_dSpeedX = o.m_dSpeedX;
  m_dSpeedY = o.m_dSpeedY;
  m_dImpactX = o.m_dImpactX;
  m_dImpactY = o.m_dImpactY;
  m_dDecel = o.m_dDecel;
  m_nMoveSpareA = o.m_nMoveSpareA;
  m_nMoveSpareB = o.m_nMoveSpareB;
  m_bDecayImpactX = o.m_bDecayImpactX;
  m_bDecayImpactY = o.m_bDecayImpactY;
  m_bSyncScroll = o.m_bSyncScroll;
  m_nW = o.m_nW;
  m_nH = o.m_nH;
  m_nBaseW = o.m_nBaseW;
  m_nBaseH = o.m_nBaseH;
  m_bFlying = o.m_bFlying;
  m_nMoveMode = o.m_nMoveMode;
  m_bActive = o.m_bActive;
  m_bOnScreen = o.m_bOnScreen;
  m_cEndSpare = o.m_cEndSpare;
}

void cStageObj::SetScale(int newScale, int oldScale, int keepFlag) {
  if (newScale == oldScale) return;
  m_nW = m_nBaseW * newScale;
  m_nH = m_nBaseH * newScale;
  m_nGfxOffX = m_nBaseGfxOffX * newScale;
  m_nGfxOffY = m_nBaseGfxOffY * newScale;
  m_nGfxW = m_nBaseGfxW * newScale;
  m_nGfxH = m_nBaseGfxH * newScale;
  // The sizes must be final by now, since hooks such as cNpc::OnScaleChanged read m_nW and m_nH.
  KeepCentreXOnScale(newScale, oldScale, keepFlag);
  OnScaleChanged(newScale);
}

void cStageObj::KeepCentreXOnScale(int newScale, int oldScale, int keepFlag) {
  if (newScale == oldScale) return;
  // Half of the growth goes to each side: from scale 1 to 3 with base width 24, the body grows by
  // 48 and its left edge moves 24.
  m_rcPos.m_dLeft -= static_cast<double>(newScale - oldScale) * (m_nBaseW >> 1);
  ClampX(CLAMP_TO_OUTER);
  KeepBottomOnScale(newScale, oldScale, keepFlag);
}

double DecelFromStopEase(int16_t stopEase) {
  // Dividing by the square turns a rate per frame per frame into one per sub-step per sub-step: 50
  // at two sub-steps gives 0.5 / 4 = 0.125.
  return stopEase * 0.01 / steps::Squared();
}
