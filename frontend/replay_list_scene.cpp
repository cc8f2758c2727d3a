/*
 * Shows the replay list and turns buttons into playing, sorting, showing or rereading. The rows
 * come from g_ReplayList, which BuildReplayList fills, while the sort order and the last played
 * replay live in g_ReplayInfo and so outlast the scene. Changing the order doesn't sort in place:
 * it stores the new order and rebuilds the list through Reread. Playing and showing both go
 * through ChosenEntry, which checks the row and the file again.
 */
#include "frontend/replay_list_scene.h"

#include <string>

#include "app/program/program_objects.h"
#include "app/scene/cursor.h"
#include "app/scene/frame_requests.h"
#include "app/shell_ops/shell_ops.h"
#include "foundation/fatal.h"
#include "foundation/paths.h"
#include "foundation/text.h"
#include "frontend/list_screen.h"
#include "frontend/replay_list.h"
#include "graphics/dd_context.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "project/stage_globals.h"
#include "stage/chosen_replay.h"

namespace {

constexpr int kNameY = 163;
constexpr int kHintX = 50, kHintY = 88, kHintStep = 16;
constexpr int kRowFontAdvance = 10;
constexpr int kTitleEntryReplay = 4;
// System texts: the key hints and the labels of the four orders.
constexpr int kTextSortKey = 32, kTextExplorerKey = 33, kTextRereadKey = 34, kTextFirstOrder = 35;

const std::string& SysText(int index) { return g_SystemData.m_vSysTexts.At(index); }

bool InWindow() { return DDSet.nWindowMode == 1; }

}  // namespace

cReplayListScene::cReplayListScene() : cFileListOf(kSceneReplayList, kTitleEntryReplay, g_ReplayList) {}

void cReplayListScene::Init() {
  if (!InitCommon()) return;
  BuildReplayList();
  // The list must be built first, as the remembered row and name are looked for in it.
  OpenOnRemembered(g_ReplayInfo.m_nLastRow, g_ReplayInfo.m_strLastFile);
}

void cReplayListScene::RenderList(DDSURFACEDATA* screen) {
  std::string hint;
  // The four order labels follow one another from text 35, so order 2 shows text 37.
  // BuildReplayList has already brought the order into 0 to 3.
  FormatString(hint, "%s  %s", SysText(kTextSortKey).c_str(),
               SysText(kTextFirstOrder + g_ReplayInfo.m_nSortOrder).c_str());
  int y = kHintY;
  g_Fonts[1].DrawText(screen, kHintX, y, hint.c_str());
  // Showing the folder is offered in a window only.
  if (InWindow()) g_Fonts[1].DrawText(screen, kHintX, y += kHintStep, SysText(kTextExplorerKey).c_str());
  // y moves only when a hint is drawn: this one stands at 120 in a window, and at 104 otherwise,
  // leaving no gap.
  g_Fonts[1].DrawText(screen, kHintX, y += kHintStep, SysText(kTextRereadKey).c_str());

  DrawRows(screen, g_Fonts[0], kNameY, kRowFontAdvance);
}

void cReplayListScene::BeforeLeaving() { g_SceneMgr.m_nPrevScene = kSceneReplayList; }

void cReplayListScene::OtherButtons(uint16_t buttons) {
  if (buttons & kButtonThird) NextSortOrder();
  if (buttons & kButtonFourth) ShowFile();
  if (buttons & kButtonFifth) {
    PlaySysSound(kSoundDecide);
    Reread();
  }
}

// The file may have gone since the listing, hence the second look at the disk. The pointer leads
// into g_ReplayList and is good only until the list is next rebuilt.
const cReplayEntry* cReplayListScene::ChosenEntry() const {
  const int row = g_Cursor.Current().nRow;
  if (m_nCount == 0 || row < 0 || row >= m_nCount) return nullptr;
  const cReplayEntry& entry = g_ReplayList.At(row);
  return FileExists(entry.m_strPath) ? &entry : nullptr;
}

void cReplayListScene::Decide() {
  const cReplayEntry* entry = ChosenEntry();
  if (!entry) {
    PlaySysSound(kSoundRefuse);
    return;
  }
  // A replay that is refused is told (its box at every choice): the list
  // stays, as for a file that is gone.
  if (!ChooseReplay(entry->m_strPath, ReplayChooser::Player)) {
    PlaySysSound(kSoundRefuse);
    return;
  }
  // From here the choice has succeeded; the refusals above leave the stage, the scene request and
  // the remembered replay untouched.
  PlaySysSound(kSoundDecide);
  PutChosenReplayInPlay(g_SpareStage);
  g_PlayStage.m_strPath = entry->m_strPath;
  g_SceneMgr.m_nPrevScene = kSceneReplayList;
  RequestScene(kSceneStage);
  g_ReplayInfo.m_nLastRow = g_Cursor.Current().nRow;
  g_ReplayInfo.m_strLastFile = entry->m_strName;
}

void cReplayListScene::NextSortOrder() {
  if (m_nCount == 0) {
    PlaySysSound(kSoundRefuse);
    return;
  }
  PlaySysSound(kSoundDecide);
  // The order wraps round: after 3 comes (3 + 1) % 4 = 0.
  g_ReplayInfo.m_nSortOrder = (g_ReplayInfo.m_nSortOrder + 1) % kReplaySortOrders;
  Reread();
}

void cReplayListScene::ShowFile() {
  if (!InWindow()) return;
  const cReplayEntry* entry = ChosenEntry();
  if (!entry) {
    PlaySysSound(kSoundRefuse);
    return;
  }
  PlaySysSound(kSoundDecide);
  ShowInExplorer(entry->m_strPath.c_str(), hMainWnd.load());
}

// The cursor and scroll go back to the top because an old row may now mean another file or lie
// past the end. The rows are counted again before drawing, since the new list may have another
// length.
void cReplayListScene::Reread() {
  BuildReplayList();
  g_Cursor.Current().nRow = 0;
  m_nScroll = 0;
  CountRows();
  RenderScreen();
}
