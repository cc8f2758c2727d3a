/*
 * Fills the shared list screen with the stage files: Init builds g_StageFiles and opens the list
 * on the row remembered in g_FreeData. Decide starts the file under the cursor, requests the stage
 * scene and stores row and name for the next visit.
 */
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

cFreePlayScene::cFreePlayScene() : cFileListOf(kSceneFreePlay, kTitleEntryFreePlay, g_StageFiles) {}

void cFreePlayScene::Init() {
  if (!InitCommon()) return;
  // Must come before the opening, which counts the entries and looks for the remembered name in
  // them.
  BuildStageFileList();
  OpenOnRemembered(g_FreeData.m_nLastRow, g_FreeData.m_strLastFile);
}

void cFreePlayScene::RenderList(DDSURFACEDATA* screen) {
  DrawRows(screen, g_Fonts[1], kListY, kListFontAdvance);
}

void cFreePlayScene::Decide() {
  const int row = g_Cursor.Current().nRow;
  // The disk is asked again, since the file may have gone after the list was built.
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
