#include "frontend/free_play_scene.h"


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

constexpr int kListY = 160;
constexpr int kTitleEntryFreePlay = 3;

}  // namespace

cFreePlayScene::cFreePlayScene() : cFileListScene(kSceneFreePlay, static_cast<StateFunc>(&cFreePlayScene::StateList)) {}

void cFreePlayScene::Init() {
  if (!InitCommon()) return;
  BuildStageFileList();
  OpenAt(OpenOnRememberedRow(g_StageFiles, g_FreeData.m_nLastRow, g_FreeData.m_strLastFile));
}

int cFreePlayScene::EntryCount() const { return g_StageFiles.Count(); }

const char* cFreePlayScene::EntryName(int index) const { return g_StageFiles.At(index).m_strName.c_str(); }

void cFreePlayScene::RenderScreen() {
  DDSURFACEDATA* screen = ListScreenSurface();
  if (!screen) return;
  DrawListFrame(screen, g_SystemData.m_vTitleMenu.At(kTitleEntryFreePlay).m_strCaption.c_str());
  DrawRows(screen, g_Fonts[1], kListY, kListFontAdvance);
}

void cFreePlayScene::StateList() {
  const uint16_t buttons = MoveCursor();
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
