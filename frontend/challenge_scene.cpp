/*
 * Runs the list of challenge stages as a single state between fade-in and fade-out. The list is
 * rendered onto the scene's own 640 by 480 surface; each frame copies that surface to the back
 * buffer and draws the cursor over it, so a change to what the list shows needs a call of
 * RenderScreen. Moving the cursor makes the stage of that row the current one in g_Progress, and
 * its rankings are loaded from there. Starting a stage stores row and scroll in g_SceneMgr, where
 * Init picks them up again.
 */
#include "frontend/challenge_scene.h"

#include "app/program/program_objects.h"
#include "app/scene/cursor.h"
#include "app/scene/frame_requests.h"
#include "app/scene/palette_anim.h"
#include "foundation/fatal.h"
#include "foundation/path_scan.h"
#include "foundation/text.h"
#include "frontend/number_text.h"
#include "frontend/rank_draw.h"
#include "frontend/rankings.h"
#include "frontend/scene_surfaces.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_restore.h"
#include "graphics/dd_surface.h"
#include "graphics/err_box.h"
#include "graphics/surface_table.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "project/project_paths.h"
#include "project/stage_globals.h"
#include "project/stage_load.h"

namespace {

constexpr int kAccessorySurface = 50;
constexpr int kChallengeMode = 1;
constexpr char kCannotLoad[] = "ステージファイル %s が読み込めません！";

// Null as long as the scene has no surface, so the drawing methods test the result before they use
// it.
DDSURFACEDATA* Screen() { return g_SceneSurfaces.empty() ? nullptr : &g_SceneSurfaces.At(0); }

bool RankingOn() { return g_SystemData.m_vRankSettings.At(kChallengeMode).m_bRanking != 0; }

}  // namespace

std::string ChallengeStageFile(int n) {
  std::string name;
  // The number is padded to two digits but never cut: 7 becomes 07, 100 stays 100.
  FormatString(name, "%s%02d-1.%s", PathTable[PATH_CHALLENGE_PREFIX], n, ExtTable[EXT_STAGE]);
  return name;
}

cChallengeScene::cChallengeScene()
    : cFrontScene(kSceneChallenge, {static_cast<StateFunc>(&cChallengeScene::StateSelect)}) {}

void cChallengeScene::CountRows() {
  m_nOpen = g_SystemData.m_bChallengeAllOpen ? g_SystemData.m_nChallengeStages : g_Progress.m_nOpenChallenges;
  // With 25 open stages and a scroll of 18, 25 is less than 28, so 7 rows are shown; with a scroll
  // of 15 the full 10 are.
  m_nShownRows = m_nOpen >= m_nScroll + kChallengeMaxRows ? kChallengeMaxRows : m_nOpen - m_nScroll;
}

void cChallengeScene::SelectStage(int n) {
  cSaveData& p = g_Progress;
  // The stage is set first because LoadUserFile below takes the path and the variations from the
  // same record.
  p.SetCurrentStage(ChallengeStageFile(n), 0, 0, 0);
  if (g_SceneMgr.m_nRankMode)
    LoadUserFile(g_RankSet, g_SceneMgr.m_nPlayKind, p.m_strStage, p.m_nVariation1, p.m_nVariation2, p.m_nVariation3);
}

void cChallengeScene::Init() {
  if (!InitCommon()) return;
  g_Cursor.Reset();
  // The row counts from the top of the whole list, not of its visible part, so the stage number is
  // row + 1 whatever the scroll is.
  g_Cursor.Current().nRow = g_SceneMgr.m_nChallengeRow;
  m_nScroll = g_SceneMgr.m_nChallengeScroll;
  // Comes before BuildScreen, which already draws the ranking of the selected stage.
  SelectStage(g_Cursor.Current().nRow + 1);
  BuildScreen();
  m_nPhase = 0;
}

void cChallengeScene::BuildScreen() {
  // The old surfaces go first, because Screen takes entry 0 of the table and that must be the one
  // added here.
  ReleaseSceneSurfaces();
  if (!DDAddSurface(g_SceneSurfaces, g_SceneDescs, 640, 480, 1, 0, 0, 0)) {
    FatalQuit();
    return;
  }
  RenderScreen();
}

void cChallengeScene::RenderScreen() {
  DDSURFACEDATA* screen = Screen();
  if (!screen) return;
  CountRows();
  cFont& big = g_Fonts[2];
  cFont& small = g_Fonts[1];
  const cVector<std::string>& texts = g_SystemData.m_vSysTexts;
  const cSaveData& p = g_Progress;
  big.DrawTextBox(screen, 1, 1, 638, 478);
  const std::string& heading = g_SystemData.m_vTitleMenu.At(2).m_strCaption;
  // Centred at 32 pixels a character: a heading of 10 characters starts at 320 - 160 = 160.
  big.DrawText(screen, 320 - StrCountChars(heading.c_str()) * 32 / 2, 32, heading.c_str());
  if (g_SystemData.m_bChallengeTotal && p.m_nTotal > 0) {
    // The small font counts 16 pixels a character, so a 4-character label with a 3-digit total is
    // 112 wide and starts at x 264.
    const int w = (StrCountChars(texts.At(4).c_str()) + GetDigitNum(p.m_nTotal)) * 16;
    small.DrawTextF(screen, 320 - w / 2, 88, "%s%d", texts.At(4).c_str(), p.m_nTotal);
  }
  const bool panel = RankingOn() && p.m_bShowRanking;
  const std::string& label = texts.At(0);
  // The label starts two cells in, so the + 4 leaves two cells for the number: a 3-character label
  // ends at x 160 and the mark's column begins at 224.
  const int columnX = (StrCountChars(label.c_str()) + 4) * 32;
  for (int i = 0; i < m_nShownRows; ++i) {
    const int k = m_nScroll + i;
    const int y = kChallengeRowsY + i * kChallengeRowHeight;
    big.DrawTextF(screen, 64, y, "%s%d", label.c_str(), k + 1);
    // A row can lie beyond the progress records, for instance when all stages are open; it then
    // shows no mark and a score of 0.
    const bool known = k >= 0 && k < p.m_vChallenges.Count();
    if (known && p.m_vChallenges[k].m_nFirst)
      DDBlt(screen, columnX, y, 32, 32, &g_Surfaces[kAccessorySurface], 0, 96, 1);
    if (!g_SystemData.m_bChallengeScores) continue;
    const int scoreX = columnX + 64;
    // The high-score heading stands above the first row, and only without the ranking panel. From
    // x 288 a heading of 12 characters would reach 672, so it moves left to (20 - 12) * 32 = 256
    // and ends at the screen's edge.
    if (i == 0 && !panel) {
      const std::string& high = texts.At(3);
      const int chars = StrCountChars(high.c_str());
      big.DrawText(screen, scoreX + chars * 32 > 640 ? (20 - chars) * 32 : scoreX, y - 32, high.c_str());
    }
    big.DrawTextF(screen, scoreX, y, "%d", known ? p.m_vChallenges[k].m_nSecond : 0);
  }
  // A table number from a damaged progress file shows no table.
  if (panel && p.m_nRankTable >= 0 && p.m_nRankTable < g_RankSet.m_vTables.Count())
    DrawRanking(g_RankSet, screen, kChallengePanelX, kChallengePanelY, p.m_nRankTable, -1);
}

void cChallengeScene::DrawScreen() {
  DDSURFACEDATA* screen = Screen();
  if (screen) {
    // DirectDraw can drop a surface's contents; the list is then rendered anew before the mark is
    // cleared, so the copy below never shows the lost picture.
    if (DDIsContentsLost(screen)) {
      RenderScreen();
      DDClearContentsLost(screen);
    }
    DDBlt(&BackBuffer, 0, 0, 640, 480, screen, 0, 0, 0);
  }
  AnimatePalette();
}

void cChallengeScene::StartStage(int row) {
  const std::string file = ChallengeStageFile(row + 1);
  // A failed load returns before the progress record, the remembered row or the scene request is
  // touched, so the player stays in the list.
  if (!LoadStageForPlay(file, 1, &g_SpareStage, &g_CharaDefWork)) {
    PlaySysSound(kSoundRefuse);
    ErrBoxF(kCannotLoad, ShownPath(file).c_str());
    return;
  }
  PlaySysSound(kSoundDecide);
  cSaveData& p = g_Progress;
  p.SetCurrentStage(g_PlayStage.m_strPath, 0, 0, 0);
  p.m_nStageNo = 1;
  p.m_nClearFlag = row + 1;
  p.BeginLivesOfMode(kChallengeMode);
  p.m_bChallengeStart = 1;
  g_SceneMgr.m_nChallengeRow = row;
  g_SceneMgr.m_nChallengeScroll = m_nScroll;
  RequestScene(kSceneStage);
}

void cChallengeScene::RankingButtons(uint16_t buttons) {
  if (buttons & kButtonThird) {
    if (RankingOn()) {
      PlaySysSound(kSoundRankToggle);
      g_Progress.m_bShowRanking = !g_Progress.m_bShowRanking;
      RenderScreen();
    } else {
      // With rankings off, the third button does not toggle but clears the flag, without a sound.
      g_Progress.m_bShowRanking = 0;
    }
  }
  if ((buttons & kButtonFourth) && RankingOn()) {
    const int mode = g_SceneMgr.m_nPlayKind;
    // With fewer than two tables there is nothing to step to, so the choice stays and no sound is
    // played; the screen is rendered again either way.
    if (CountRankTables(g_SystemData, mode) >= 2) {
      PlaySysSound(kSoundRankToggle);
      g_Progress.StepChoice(mode, 1);
    }
    RenderScreen();
  }
}

void cChallengeScene::StateSelect() {
  CountRows();
  const uint16_t dir = PlayerDir();
  g_Cursor.MoveList(dir, 1, m_nScroll, kChallengeRowsY, kChallengeRowHeight, 32, m_nShownRows, m_nOpen, 1, 1);
  PlayMoveSound(kMoveBoth);
  const int row = g_Cursor.Current().nRow;
  // RenderScreen counts the rows again, so the picture matches the scroll position after the move.
  if (dir) {
    SelectStage(row + 1);
    RenderScreen();
  }
  const uint16_t buttons = PlayerButtons();
  if (buttons & kButtonDecide) {
    StartStage(row);
    // After a successful start the state is already End, and a cancel pressed in the same frame
    // must not replace the scene requested there. After a failed load the frame goes on as usual.
    if (m_nState == EndState() || bQuit) return;
  }
  if (buttons & kButtonCancel) {
    PlaySysSound(kSoundCancel);
    RequestScene(kSceneTitle);
    return;
  }
  RankingButtons(buttons);
  DrawScreen();
  const cCursorState& c = g_Cursor.Current();
  // The cursor goes straight onto the back buffer, not onto the list's surface, so moving it
  // leaves no trace there.
  DDBlt(&BackBuffer, c.nX, c.nY, 32, 32, &g_Surfaces[kAccessorySurface], 0, 0, 1);
}
