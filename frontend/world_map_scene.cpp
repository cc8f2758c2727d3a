/*
 * Walks the hero over the story's world map and leads into the stages found there. Init places the
 * cursor from the progress record, Begin fades in and may start a stage at once, then StateMap
 * handles walking and StateEnterStage the question before a stage. m_pEntry and m_pRecord describe
 * the cursor's cell and must be looked up again after it moves; IsStage has to hold before the
 * record is used as a stage. m_SavedCursor is the cell to step back to, m_SelectedCell the one
 * whose score and ranking were fetched. PrepareStage belongs after a successful LoadStageForPlay.
 */
#include "frontend/world_map_scene.h"

#include <cstdlib>
#include <cstring>

#include "app/input/key_state.h"
#include "app/scene/cursor.h"
#include "app/scene/frame_requests.h"
#include "app/scene/menu_windows.h"
#include "foundation/fatal.h"
#include "foundation/log.h"
#include "foundation/path_scan.h"
#include "foundation/saturating.h"
#include "frontend/rankings.h"
#include "frontend/scene_surfaces.h"
#include "graphics/dd_blit.h"
#include "graphics/err_box.h"
#include "graphics/surface_table.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "project/stage_globals.h"
#include "project/stage_load.h"

namespace {

constexpr int kWorldBackEntry = 55;
constexpr char kCannotLoad[] = "ステージファイル %s が読み込めません！";

// An entry of a progress vector, or 0 when the number lies outside it.
int32_t FlagAt(const cVector<int32_t>& flags, int n) { return n >= 0 && n < flags.Count() ? flags[n] : 0; }

// Cases 6 and 7 test divisibility: -6 against 3 satisfies 6, and 7 against 3 satisfies 7. A
// divisor of zero is never divided by; it makes case 6 true and case 7 false. An unknown
// comparison fails, so its record stays inactive.
bool Compare(int cmp, int32_t v, int32_t c) {
  // The remainders take |v| in 64 bits: the lowest int has no positive twin.
  const int64_t magnitude = std::llabs(int64_t(v));
  switch (cmp) {
    case 0: return v == c;
    case 1: return v != c;
    case 2: return v >= c;
    case 3: return v <= c;
    case 4: return v > c;
    case 5: return v < c;
    case 6: return c == 0 || magnitude % int64_t(c) == 0;
    case 7: return c != 0 && magnitude % int64_t(c) != 0;
    default: return false;
  }
}

// All conditions must hold together. Number 0 means "no condition" for both flag and variable, so
// flag 0 and variable 0 cannot be asked for. Numbers outside the progress vectors make the record
// inactive.
bool RecordActive(const cWorldMapRec& rec) {
  const cSaveData& p = g_Progress;
  if (rec.m_nNeedFlag != 0 && !FlagAt(p.m_vClearFlags, rec.m_nNeedFlag)) return false;
  if (rec.m_nVarNo != 0) {
    if (rec.m_nVarNo < 0 || rec.m_nVarNo >= p.m_vVars.Count()) return false;
    if (!Compare(rec.m_nVarCmp, p.m_vVars[rec.m_nVarNo], rec.m_nVarValue)) return false;
  }
  return p.m_nTotal >= rec.m_nNeedTotal;
}

// The map's background picture replaces WorldBack.bmp's file; a name that does
// not fit the descriptor leaves the optional entry without a file.
void SetWorldBackFile() {
  cBmpDesc& desc = g_BmpTable[kWorldBackEntry];
  const std::string& name = g_WorldMap.m_strBackFile;
  // The terminator needs a byte too, so a name exactly as long as the field is already too long.
  if (name.size() >= sizeof desc.m_szFileName) {
    WriteReportF("World map background file name too long (%zu bytes): not loaded\n", name.size());
    desc.m_szFileName[0] = '\0';
    return;
  }
  std::memcpy(desc.m_szFileName, name.c_str(), name.size() + 1);
}

bool SlotInList(int slot) { return slot >= 0 && slot < g_SaveSlots.Count(); }

}  // namespace

int32_t g_nMapHeroFrame = 0;

cWorldMapScene::cWorldMapScene()
    : cFrontScene(kSceneWorldMap, {static_cast<StateFunc>(&cWorldMapScene::StateMap),
                                   static_cast<StateFunc>(&cWorldMapScene::StateEnterStage)}) {}

// The order of the records is their priority: a later one counts only while all before it fail.
// The result can change with the progress, so it has to be asked for again and not kept.
cWorldMapRec* cWorldMapScene::ActiveRecord(cWorldMapEntry* entry) {
  if (!entry) return nullptr;
  for (cWorldMapRec& rec : entry->m_vRecords)
    if (RecordActive(rec)) return &rec;
  return nullptr;
}

bool cWorldMapScene::IsCleared(const cWorldMapRec& record) {
  return FlagAt(g_Progress.m_vClearFlags, record.m_nClearFlagNo) != 0;
}

bool cWorldMapScene::MayPass(const cWorldMapRec& record) { return record.m_bMayPass || IsCleared(record); }

// Sets both pointers together; the record is null on a cell without an entry or without an active
// record.
void cWorldMapScene::LookAtCursor() {
  const cCursorState& c = g_Cursor.Current();
  m_pEntry = g_WorldMap.FindEntryAt(c.nColumn, c.nRow);
  m_pRecord = ActiveRecord(m_pEntry);
}

void cWorldMapScene::FollowCursor() {
  const cCursorState& c = g_Cursor.Current();
  m_nViewX = c.nColumn - kViewOffsetX;
  m_nViewY = c.nRow - kViewOffsetY;
  if (m_nViewX != m_nRenderedViewX || m_nViewY != m_nRenderedViewY) RenderMap();
}

void cWorldMapScene::Init() {
  // Goes before InitCommon, so that whatever loads from the bitmap table there finds this map's
  // file name.
  SetWorldBackFile();
  if (!InitCommon()) return;
  g_Cursor.Reset();
  // Records compare their needed total with m_nTotal, so it must be current before LookAtCursor
  // picks one.
  g_Progress.RecalcTotal();
  cCursorState& c = g_Cursor.Current();
  c.nColumn = g_Progress.m_nMapX;
  c.nRow = g_Progress.m_nMapY;
  c.nX = kHeroScreenX;
  c.nY = kHeroScreenY;
  // Column 12, row 10 gives view 3, 3. The offsets 9 and 7 times 32 pixels are the hero's fixed
  // place, 288 and 224.
  m_nViewX = c.nColumn - kViewOffsetX;
  m_nViewY = c.nRow - kViewOffsetY;
  m_nFacing = g_Progress.m_nMapFacing;
  LookAtCursor();
  m_SavedCursor = c;
  BuildRankingPanel();
  // A failed panel has already asked to quit; nothing further is set up.
  if (bQuit) return;
  // Comes after the panel is built, because SelectRecord draws the ranking into it. Noting the
  // cell keeps StateMap from fetching the same ranking again.
  if (IsStage()) {
    SelectRecord();
    m_SelectedCell = c;
  }
  // The story is saved on every return from a stage while automatic saving
  // is on; a slot number outside the list (a damaged file) is no slot.
  if (g_Progress.m_bSlotActive && g_SceneMgr.m_nPrevScene == kSceneStage && SlotInList(g_Progress.m_nSlot))
    g_Progress.SaveSlot(g_Progress.m_nSlot, PlayerSave::Automatic);
  // Rendered without comparing views: a hero at column 9, row 7 gives view 0, 0, which equals the
  // initial rendered view although nothing was drawn yet.
  RenderMap();
  m_nPhase = 0;
}

void cWorldMapScene::SelectRecord() {
  if (!m_pRecord) return;
  const cWorldMapRec& rec = *m_pRecord;
  cSaveData& p = g_Progress;
  // Must go first: the score and the ranking file are looked up by the stage name, path and
  // variations held in the progress.
  p.SetCurrentStage(rec.m_strStageFile, rec.m_nVar1, rec.m_nVar2, rec.m_nVar3);
  m_nStageScore = p.FindStageRecord(p.m_strStageName);
  if (g_SceneMgr.m_nRankMode) {
    const int mode = g_SceneMgr.m_nPlayKind;
    LoadUserFile(g_RankSet, mode, p.m_strStage, p.m_nVariation1, p.m_nVariation2, p.m_nVariation3);
    p.StepChoice(mode, 0);
    if (!g_SceneSurfaces.empty()) RenderRankingPanel();
  }
}

void cWorldMapScene::Begin() {
  if (DDSet.nBpp == 8) RenderRankingPanel();
  // After a return by the stage's menu the stage information stays hidden, since the hero may be
  // about to leave that cell.
  DrawScreen(!g_Progress.m_bBackToMap);
  // Each call draws and fades one step; what follows runs only once the fade is complete.
  if (!FadeInStep()) return;
  m_nState = kMapWalk;
  if (!IsStage()) return;
  cSaveData& p = g_Progress;
  if (p.m_bBackToMap) {
    // Back from a stage by its menu: an uncleared stage is left again.
    p.m_bBackToMap = 0;
    if (!IsCleared(*m_pRecord)) {
      cCursorState& c = g_Cursor.Current();
      // MoveOnMap stored this cell before the last step. Staying on a stage that must be played
      // would bring its question up again at once.
      c.nColumn = p.m_nPrevMapX;
      c.nRow = p.m_nPrevMapY;
      LookAtCursor();
      m_nViewX = c.nColumn - kViewOffsetX;
      m_nViewY = c.nRow - kViewOffsetY;
      RenderMap();
    }
    return;
  }
  // Coming from the map menu starts nothing here; StateMap then asks its question for a stage that
  // must be played.
  if (g_SceneMgr.m_nPrevScene == kSceneMapMenu || IsCleared(*m_pRecord) || MayPass(*m_pRecord)) return;
  // The map begins on a stage that must be played: it starts at once.
  if (!LoadStageForPlay(m_pRecord->m_strStageFile, 1, &g_SpareStage, &g_CharaDefWork)) {
    ErrBoxF(kCannotLoad, ShownPath(m_pRecord->m_strStageFile).c_str());
    FatalQuit();
    return;
  }
  PrepareStage();
  const cCursorState& c = g_Cursor.Current();
  // There was no step onto this cell, so the cell itself becomes the one to return to.
  p.m_nPrevMapX = c.nColumn;
  p.m_nPrevMapY = c.nRow;
  m_nPhase = 0;
  RequestScene(kSceneStage);
}

void cWorldMapScene::End() {
  if (m_nState == EndState()) DrawScreen(true);
  cFrontScene::End();
}

void cWorldMapScene::MoveOnMap(cCursorState& cursor, uint16_t dir) {
  // The cell before the step is kept twice: m_SavedCursor serves a refusal during this visit, the
  // progress fields serve Begin after a return from the stage.
  if (dir & (kDirLeft | kDirRight | kDirUp | kDirDown)) {
    g_Progress.m_nPrevMapX = cursor.nColumn;
    g_Progress.m_nPrevMapY = cursor.nRow;
    m_SavedCursor = cursor;
  }
  const int width = g_WorldMap.m_nMapWidth, height = g_WorldMap.m_nMapHeight;
  // One direction counts per call, left before right before up before down, so there are no
  // diagonal steps. At the map's edge the hero only turns.
  if (dir & kDirLeft) {
    m_nFacing = 2;
    if (cursor.nColumn > 0) --cursor.nColumn;
  } else if (dir & kDirRight) {
    m_nFacing = 3;
    if (cursor.nColumn < width - 1) ++cursor.nColumn;
  } else if (dir & kDirUp) {
    m_nFacing = 1;
    if (cursor.nRow > 0) --cursor.nRow;
  } else if (dir & kDirDown) {
    m_nFacing = 0;
    if (cursor.nRow < height - 1) ++cursor.nRow;
  }
  m_pEntry = g_WorldMap.FindEntryAt(cursor.nColumn, cursor.nRow);
  m_pRecord = ActiveRecord(m_pEntry);
  // An active record overrules the chip: a blocking chip can be entered when a record other than a
  // wall lies on it. The chip is asked only where no record is active.
  bool refused = m_pRecord && m_pRecord->m_nKind == WORLD_REC_WALL;
  if (!m_pRecord) {
    const int chip = g_WorldMap.Cell(cursor.nColumn, cursor.nRow);
    refused = chip >= 0 && chip < g_WorldMap.m_vChips.Count() && g_WorldMap.m_vChips[chip].m_bBlock;
  }
  if (refused) {
    // The cursor steps back, but m_pEntry and m_pRecord still describe the refused cell; StateMap
    // calls LookAtCursor right afterwards to correct them. View and stored facing stay as they
    // were.
    cursor = m_SavedCursor;
  } else {
    m_nViewX = cursor.nColumn - kViewOffsetX;
    m_nViewY = cursor.nRow - kViewOffsetY;
    g_Progress.m_nMapFacing = m_nFacing;
    if (m_nViewX != m_nRenderedViewX || m_nViewY != m_nRenderedViewY) RenderMap();
  }
  // The hero never moves on the screen; the map scrolls beneath.
  cursor.nX = kHeroScreenX;
  cursor.nY = kHeroScreenY;
}

void cWorldMapScene::RankingButtons(uint16_t buttons) {
  const bool ranking = g_SystemData.m_vRankSettings.At(0).m_bRanking != 0;
  if (buttons & kButtonThird) {
    if (ranking) {
      PlaySysSound(kSoundRankToggle);
      g_Progress.m_bShowRanking = !g_Progress.m_bShowRanking;
    } else {
      g_Progress.m_bShowRanking = 0;
    }
    RenderRankingPanel();
  }
  // Stepping needs at least two tables. The panel is rendered after the step so that it shows the
  // new choice.
  if ((buttons & kButtonFourth) && ranking) {
    const int mode = g_SceneMgr.m_nPlayKind;
    if (CountRankTables(g_SystemData, mode) >= 2) {
      PlaySysSound(kSoundRankToggle);
      g_Progress.StepChoice(mode, 1);
      RenderRankingPanel();
    }
  }
}

void cWorldMapScene::StateMap() {
  cCursorState& c = g_Cursor.Current();
  MoveOnMap(c, PlayerDir());
  PlayMoveSound(kMoveBoth);
  LookAtCursor();
  const uint16_t buttons = PlayerButtons();
  bool question = false;
  if (IsStage()) {
    // Only on a new cell, as SelectRecord loads a ranking file and this runs every frame.
    if (c.nColumn != m_SelectedCell.nColumn || c.nRow != m_SelectedCell.nRow) {
      SelectRecord();
      m_SelectedCell = c;
    }
    // A stage that may not be passed raises the question without any button. Otherwise the decide
    // button does, for an uncleared stage or one that allows replay.
    if (!MayPass(*m_pRecord)) question = true;
    if ((buttons & kButtonDecide) && (m_pRecord->m_bReplay || !IsCleared(*m_pRecord))) question = true;
    RankingButtons(buttons);
  }
  // A pending question goes before the cancel button, so the menu cannot be used to avoid a stage
  // that must be played.
  if (!question && (buttons & kButtonCancel)) {
    PlaySysSound(kSoundMapMenu);
    g_Progress.m_nMapX = c.nColumn;
    g_Progress.m_nMapY = c.nRow;
    m_nPhase = 0;
    RequestScene(kSceneMapMenu);
    return;
  }
  if (question) {
    g_Progress.m_nMapX = c.nColumn;
    g_Progress.m_nMapY = c.nRow;
    // The question gets its own cursor; RefuseStage pops it to return to the map's.
    g_Cursor.Push(0);
    m_nPhase = 0;
    m_nState = kMapEnterStage;
    return;
  }
  DrawScreen(true);
}

void cWorldMapScene::RefuseStage() {
  // Asked before the cursor changes, because LookAtCursor below replaces m_pRecord.
  const bool mayPass = IsStage() && MayPass(*m_pRecord);
  // Popped first, so that the saved cell is written into the map's cursor and not into the
  // question's.
  g_Cursor.Pop(1);
  if (!mayPass) {
    // The hero steps back off a stage that must be played.
    g_Cursor.Current() = m_SavedCursor;
    LookAtCursor();
    FollowCursor();
  }
  m_nPhase = 0;
  m_nState = kMapWalk;
}

void cWorldMapScene::StateEnterStage() {
  if (!IsStage()) {
    RefuseStage();
    return;
  }
  // Runs once per question. The stage is loaded before the answer, and the cursor starts on row 1,
  // which declines; row 0 plays. After a failed load the question still appears, but row 0 then
  // refuses as well.
  if (m_nPhase == 0) {
    PlaySysSound(kSoundDecide);
    m_bLoaded = LoadStageForPlay(m_pRecord->m_strStageFile, 1, &g_SpareStage, &g_CharaDefWork) != 0;
    if (!m_bLoaded) ErrBoxF(kCannotLoad, ShownPath(m_pRecord->m_strStageFile).c_str());
    g_Cursor.Current().nRow = 1;
    m_nPhase = 1;
    if (bQuit) return;
  }
  cSceneLayout& at = g_SceneLayouts[kSceneWorldMap][0];
  at.nX = g_SystemData.CenterMenuX(304, 10, 2, 1);
  g_Cursor.MoveGrid(PlayerDir(), at.nX, at.nY, 0, 16, 1, 2);
  PlayMoveSound(kMoveVertical);
  const uint16_t buttons = PlayerButtons();
  if (buttons & kButtonDecide) {
    PlaySysSound(kSoundDecide);
    if (g_Cursor.Current().nRow == 0 && m_bLoaded) {
      g_Progress.m_nMapFacing = m_nFacing;
      PrepareStage();
      m_nPhase = 0;
      RequestScene(kSceneStage);
    } else {
      RefuseStage();
    }
    return;
  }
  if (buttons & kButtonCancel) {
    PlaySysSound(kSoundCancel);
    RefuseStage();
    return;
  }
  // The ranking can still be switched and stepped while the question is open.
  RankingButtons(buttons);
  DrawScreen(true);
  DrawTextWindow(at.nX, at.nY, 10, 2, 1);
  const cCursorState& c = g_Cursor.Current();
  DDBlt(&BackBuffer, c.nX, c.nY, 16, 16, &g_Surfaces[kMapAccessorySurface], 0, 64, 1);
}

// Called with m_pRecord on a stage that has just been loaded: the path is taken from g_PlayStage,
// not from the record.
void cWorldMapScene::PrepareStage() {
  const cWorldMapRec& rec = *m_pRecord;
  cSaveData& p = g_Progress;
  p.m_nAfterClear = rec.m_nAfterClear;
  p.SetCurrentStage(g_PlayStage.m_strPath, rec.m_nVar1, rec.m_nVar2, rec.m_nVar3);
  p.m_nClearFlag = rec.m_nClearFlagNo;
  p.m_nStageNo = 1;
  // Unlimited lives come first, then carried lives plus one, then the fixed number. Carrying 2
  // lives starts with 3; the saturating sum stops at the type's limit instead of wrapping round.
  if (g_SystemData.m_vUnlimitedLives.At(0)) p.m_nStartLives = kUnlimitedLives;
  else if (g_SystemData.m_bCarryLives) p.m_nStartLives = SaturatingAdd(p.m_nLives, 1);
  else p.m_nStartLives = g_SystemData.m_vStartLives.At(0);
}
