// The story's world map: a window of 20 x 15 cells around the hero, who walks
// from cell to cell onto the stage entries; their titles, best scores and
// rankings are shown, a question starts the stage (scene 6) and the cancel
// button opens the world-map menu (scene 2). Stages that may not be passed
// are entered as soon as the hero steps on them.
#pragma once

#include <cstdint>

#include "app/scene/cursor.h"
#include "frontend/front_scene.h"
#include "project/world_map.h"

// The hero's two-frame walk counter, shared by every world-map scene object
// (0 .. 79; the second frame while above 40).
extern int32_t g_nMapHeroFrame;

class cWorldMapScene : public cFrontScene {
 public:
  cWorldMapScene();

  void Init() override;
  void Begin() override;
  void End() override;

  void StateMap();
  void StateEnterStage();

  // The entry's first record whose conditions the progress meets, or null.
  static cWorldMapRec* ActiveRecord(cWorldMapEntry* entry);
  // The progress's clear flag of the record is set (a number outside the
  // flags counts as not set).
  static bool IsCleared(const cWorldMapRec& record);
  static bool MayPass(const cWorldMapRec& record);

  void MoveOnMap(cCursorState& cursor, uint16_t dir);
  void SelectRecord();
  void PrepareStage();
  void RenderMap();
  void BuildRankingPanel();
  void RenderRankingPanel();
  void DrawScreen(bool info);
  void DrawHero();

  int32_t m_nViewX = 0, m_nViewY = 0;
  cWorldMapEntry* m_pEntry = nullptr;
  cWorldMapRec* m_pRecord = nullptr;
  int32_t m_nFacing = 0;  // 0 down, 1 up, 2 left, 3 right
  cCursorState m_SavedCursor;
  cCursorState m_SelectedCell;
  int32_t m_nStageScore = 0;
  // The view the map surface was last rendered for.
  int32_t m_nRenderedViewX = 0, m_nRenderedViewY = 0;
  // The stage of the question was loaded.
  bool m_bLoaded = false;

 protected:
  void RenderPanels() override { RenderRankingPanel(); }
  void DrawScreen() override { DrawScreen(true); }

 private:
  bool IsStage() const { return m_pRecord && m_pRecord->m_nKind == WORLD_REC_STAGE; }
  // Entry and record at the cursor cell.
  void LookAtCursor();
  // The view follows the cursor; the map is rendered again when it moved.
  void FollowCursor();
  // Leaves the question without playing: back on the map cursor, or on the
  // cell before the stage when it may not be passed.
  void RefuseStage();
  void RankingButtons(uint16_t buttons);
  bool PanelShown() const;
  // A line of text centred on the map's middle, kept left of the panel.
  void DrawInfoLine(int y, int chars, const char* text, bool panel);
};

// The world map's state numbers.
enum eWorldMapState : int { kMapBegin, kMapWalk, kMapEnterStage, kMapEnd };

// The hero's fixed screen cell and the view's offset from the hero's cell.
inline constexpr int kHeroScreenX = 288, kHeroScreenY = 224;
inline constexpr int kViewOffsetX = 9, kViewOffsetY = 7;
// Entries of the surface table the map draws from.
inline constexpr int kMapChipSurface = 53, kMapEventSurface = 54, kMapBackSurface = 55, kMapAccessorySurface = 50,
                     kMapWindowSurface = 46, kMapSurface = 68;
// The ranking panel's size (the work surface) and place.
inline constexpr int kMapPanelWidth = 272, kMapPanelHeight = 353;
