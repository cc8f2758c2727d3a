#include "frontend/free_play_scene.h"

#include <algorithm>

#include "app/program/program_objects.h"
#include "app/scene/cursor.h"
#include "app/scene/frame_requests.h"
#include "foundation/fatal.h"
#include "foundation/paths.h"
#include "foundation/text.h"
#include "frontend/list_screen.h"
#include "frontend/stage_file_list.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "stage/play_stage_file.h"

namespace {

constexpr int kRowsShown = 20;
constexpr int kListY = 160, kRowHeight = 16, kNameX = 32, kCursorX = 16;
constexpr int kTitleEntryFreePlay = 3;

}  // namespace

cFreePlayScene::cFreePlayScene() : cFrontScene(kSceneFreePlay, {static_cast<StateFunc>(&cFreePlayScene::StateList)}) {}

void cFreePlayScene::Init() {
  if (!InitCommon()) return;
  BuildStageFileList();
  m_nCount = g_StageFiles.Count();
  g_Cursor.Reset();

  const int row = OpenOnRememberedRow(g_StageFiles, g_FreeData.m_nLastRow, g_FreeData.m_strLastFile);
  g_Cursor.Current().nRow = row;
  m_nScroll = std::max(0, std::min(row, m_nCount - kRowsShown));
  CountRows();
  BuildScreen();
  m_nPhase = 0;
}

void cFreePlayScene::CountRows() {
  m_nCount = g_StageFiles.Count();
  m_nShownRows = m_nCount >= m_nScroll + kRowsShown ? kRowsShown : m_nCount - m_nScroll;
}

void cFreePlayScene::BuildScreen() {
  if (!AddListScreenSurface()) return;
  RenderScreen();
}

void cFreePlayScene::RenderScreen() {
  DDSURFACEDATA* screen = ListScreenSurface();
  if (!screen) return;
  DrawListFrame(screen, g_SystemData.m_vTitleMenu.At(kTitleEntryFreePlay).m_strCaption.c_str());
  DrawListScrollBar(screen, m_nScroll, m_nShownRows, m_nCount);
  if (m_nCount == 0) {
    g_Fonts[1].DrawText(screen, kNameX, kListY, "----------------");
    return;
  }
  // Names in proportional spacing; the font's fixed width comes back after.
  g_Fonts[1].SetAdvance(0);
  for (int i = 0; i < m_nShownRows; ++i)
    g_Fonts[1].DrawText(screen, kNameX, kListY + i * kRowHeight, g_StageFiles.At(m_nScroll + i).m_strName.c_str(), 1);
  g_Fonts[1].SetAdvance(kListFontAdvance);
}

void cFreePlayScene::DrawScreen() { DrawListScreen([this] { RenderScreen(); }); }

void cFreePlayScene::StateList() {
  CountRows();
  const uint16_t dir = PlayerDir();
  g_Cursor.MoveList(dir, 1, m_nScroll, kListY, kRowHeight, kCursorX, m_nShownRows, m_nCount, 1, 1);
  PlayMoveSound(kMoveBoth);
  if (dir & 15) {
    CountRows();
    RenderScreen();
  }
  const uint16_t buttons = PlayerButtons();
  if (buttons & kButtonDecide) {
    Decide();
    return;
  }
  if (buttons & kButtonCancel) {
    PlaySysSound(kSoundCancel);
    RequestScene(kSceneTitle);
    return;
  }
  DrawScreen();
  DrawListCursor();
}

void cFreePlayScene::Decide() {
  const int row = g_Cursor.Current().nRow;
  if (m_nCount == 0 || row < 0 || row >= m_nCount || !FileExists(g_StageFiles.At(row).m_strPath)) {
    PlaySysSound(kSoundRefuse);
    return;
  }
  PlaySysSound(kSoundDecide);
  const cStageFileEntry& entry = g_StageFiles.At(row);
  // A file that fails to load has been reported; the program closes in order.
  if (!PlayStageFile(entry.m_strPath.c_str(), 0)) FatalQuit();
  g_SceneMgr.m_nPrevScene = kSceneFreePlay;
  RequestScene(kSceneStage);
  g_FreeData.m_nLastRow = row;
  g_FreeData.m_strLastFile = entry.m_strName;
}
