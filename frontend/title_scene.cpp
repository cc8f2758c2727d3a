/*
 * Runs the title menu and the two lists of story slots behind it. Init gathers the enabled menu
 * entries into m_nEntryKinds, sets the cursor row and draws the menu once into a scene surface
 * that DrawScreen copies each frame. StateMenu moves the cursor and hands the chosen entry to
 * Choose, which either requests another scene or switches to a slot state. Both slot states run
 * StateSlots, which fills its list while m_nPhase is 0, so every change into or out of them resets
 * the phase.
 */
#include "frontend/title_scene.h"

#include <algorithm>

#include "app/program/program_objects.h"
#include "app/program/program_state.h"
#include "app/scene/cursor.h"
#include "app/scene/frame_requests.h"
#include "app/scene/menu_windows.h"
#include "app/scene/palette_anim.h"
#include "foundation/fatal.h"
#include "foundation/text.h"
#include "frontend/scene_surfaces.h"
#include "frontend/stage_request.h"
#include "frontend/story_start.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_draw_helpers.h"
#include "graphics/dd_restore.h"
#include "graphics/dd_surface.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "stage/front_link.h"

namespace {

constexpr int kTitleSurface = 48, kGameModeSurface = 49, kAccessorySurface = 50, kWindowSurface = 46;
constexpr int kMenuRowHeight = 32;
constexpr int kSlotRowHeight = 16;
constexpr int kMaxSlotRows = 10;

cSceneLayout& MenuLayout() { return g_SceneLayouts[kSceneTitle][0]; }
cSceneLayout& SlotLayout() { return g_SceneLayouts[kSceneTitle][1]; }

// Null until BuildMenuSurface has added the menu as the first scene surface; callers test for it.
DDSURFACEDATA* MenuSurface() { return g_SceneSurfaces.empty() ? nullptr : &g_SceneSurfaces.At(0); }

}  // namespace

cTitleScene::cTitleScene()
    : cFrontScene(kSceneTitle, {static_cast<StateFunc>(&cTitleScene::StateMenu),
                                static_cast<StateFunc>(&cTitleScene::StateNewStory),
                                static_cast<StateFunc>(&cTitleScene::StateContinue)}) {}

void cTitleScene::Init() {
  if (!InitCommon()) return;
  g_Cursor.Reset();

  // Rows close up over disabled entries: with entries 1 and 3 off, rows 0 to 4 hold the kinds 0,
  // 2, 4, 5 and 6. Whatever picks a caption, a picture or an action must go through m_nEntryKinds,
  // not the row.
  m_nShown = 0;
  const cVector<cCmd>& menu = g_SystemData.m_vTitleMenu;
  for (int i = 0; i < menu.Count() && m_nShown < kTitleEntries; ++i)
    if (menu[i].m_nEnable) m_nEntryKinds[m_nShown++] = i;
  // At least one row always exists, which the clamp to m_nShown - 1 in StateMenu relies on.
  if (m_nShown == 0) m_nEntryKinds[m_nShown++] = kEntryNewStory;

  cCursorState& cursor = g_Cursor.Current();
  if (bDirectStage) {
    // Back from a stage played directly: both flags end here, so that later
    // stages come back to the menu and the exit question is asked again.
    cursor.nRow = 0;
    bDirectStage = 0;
    bFreeStagePlay = 0;
  } else {
    // When the entry of the game mode is not shown, the row keeps the mode's
    // number and the first move puts it back in range.
    cursor.nRow = g_SceneMgr.m_nGameMode;
    for (int row = 0; row < m_nShown; ++row)
      if (m_nEntryKinds[row] == g_SceneMgr.m_nGameMode) cursor.nRow = row;
  }
  // The pictures begin 32 pixels inside the menu surface, so 288 centres them on 320, the middle
  // of the screen: a width of 200 gives nX 188 and pictures from 220 to 420. This must come before
  // the cursor takes its nX below.
  if (g_SystemData.m_bTitleImage) MenuLayout().nX = 288 - g_Surfaces[kGameModeSurface].nWidth / 2;
  cursor.nX = MenuLayout().nX;
  cursor.nY = MenuLayout().nY + kMenuRowHeight * cursor.nRow;
  BuildMenuSurface();
  m_nPhase = 0;
}

// Needs the final m_nShown, from which the height follows. The old surfaces are released first so
// that the menu becomes number 0, where MenuSurface looks for it.
void cTitleScene::BuildMenuSurface() {
  ReleaseSceneSurfaces();
  int width;
  if (g_SystemData.m_bTitleImage) {
    width = g_Surfaces[kGameModeSurface].nWidth + 32;
  } else {
    int longest = 0;
    for (int row = 0; row < m_nShown; ++row)
      longest = std::max(longest,
                         StrCountChars(g_SystemData.m_vTitleMenu.At(m_nEntryKinds[row]).m_strCaption.c_str()));
    // 32 pixels for each character, 32 in front for the cursor and 2 more: a longest caption of 5
    // characters gives 194.
    width = longest * 32 + 34;
  }
  const int height = m_nShown * kMenuRowHeight + 2;
  if (!DDAddSurface(g_SceneSurfaces, g_SceneDescs, width, height, 1, 0, 0, 0)) {
    FatalQuit();
    return;
  }
  RenderMenu();
}

// Draws into the existing surface without creating one, so it can be repeated whenever the
// contents are lost or the panels have to be rendered again.
void cTitleScene::RenderMenu() {
  DDSURFACEDATA* menu = MenuSurface();
  if (!menu) return;
  if (g_SystemData.m_bTitleImage) {
    DDSURFACEDATA& modes = g_Surfaces[kGameModeSurface];
    DDFillSurface(menu, 0);
    // The source row is the kind and the target row the place in the menu: kind 3 shown in row 1
    // is copied from y 96 to y 32.
    for (int row = 0; row < m_nShown; ++row)
      DDBlt(menu, 32, row * kMenuRowHeight, modes.nWidth, kMenuRowHeight, &modes, 0,
            m_nEntryKinds[row] * kMenuRowHeight, 0);
  } else {
    DDBltFramed(menu, 1, 1, menu->nWidth - 2, menu->nHeight - 2, &g_Surfaces[kWindowSurface], 1, 240);
    for (int row = 0; row < m_nShown; ++row)
      g_Fonts[2].DrawText(menu, 32, row * kMenuRowHeight,
                          g_SystemData.m_vTitleMenu.At(m_nEntryKinds[row]).m_strCaption.c_str());
  }
}

void cTitleScene::DrawScreen() {
  DDBlt(&BackBuffer, 0, 0, 640, 480, &g_Surfaces[kTitleSurface], 0, 0, 0);
  if (DDSURFACEDATA* menu = MenuSurface()) {
    // The menu is drawn only once, so lost contents must be restored before the copy to the back
    // buffer.
    if (DDIsContentsLost(menu)) {
      RenderMenu();
      DDClearContentsLost(menu);
    }
    DDBlt(&BackBuffer, MenuLayout().nX, MenuLayout().nY, menu->nWidth, menu->nHeight, menu, 0, 0, 1);
  }
  AnimatePalette();
}

// The same number selects the play kind and its ranking setting: 0 story, 1 challenge, 2 free
// play, 3 replay. Options and quit do not come here and leave both values as they were.
void cTitleScene::SetPlayMode(int mode) {
  g_SceneMgr.m_nPlayKind = mode;
  g_SceneMgr.m_nRankMode = g_SystemData.m_vRankSettings.At(mode).m_bRanking;
}

void cTitleScene::Choose(int kind) {
  switch (kind) {
    case kEntryNewStory:
    case kEntryContinue:
      SetPlayMode(0);
      // The slot list gets a cursor of its own; cancelling pops it and finds the menu row again.
      g_Cursor.Push(0);
      m_nPhase = 0;
      m_nState = kind == kEntryNewStory ? kTitleNewStory : kTitleContinue;
      break;
    case kEntryChallenge:
      SetPlayMode(1);
      // A missing or damaged challenge file starts the challenge afresh.
      if (!g_Progress.LoadChallenge()) g_Progress.ResetProgress(g_SystemData.m_nChallengeStages);
      RequestScene(kSceneChallenge);
      break;
    case kEntryFreePlay:
      SetPlayMode(2);
      // With file dialogs the request waits here for the answer. A cancelled dialog requests no
      // scene, so the menu simply goes on.
      if (!g_SystemData.m_bFileDialogs) RequestScene(kSceneFreePlay);
      else if (RequestStageLoad()) RequestScene(kSceneStage);
      break;
    case kEntryReplay:
      SetPlayMode(3);
      if (!g_SystemData.m_bFileDialogs) RequestScene(kSceneReplayList);
      else if (RequestReplayLoad()) RequestScene(kSceneStage);
      break;
    case kEntryOptions:
      RequestScene(kSceneOption);
      break;
    case kEntryQuit:
      // No exit question on the title; the menu stays until the window closes.
      RequestWindowClose(hMainWnd.load());
      break;
  }
}

void cTitleScene::StateMenu() {
  g_Cursor.MoveGrid(PlayerDir(), MenuLayout().nX, MenuLayout().nY, 0, kMenuRowHeight, 1, m_nShown);
  PlayMoveSound(kMoveVertical);
  if (PlayerButtons() & kButtonDecide) {
    PlaySysSound(kSoundDecide);
    // Init can leave the row beyond the shown entries: game mode 5 with three rows shown is cut to
    // row 2 here, before it indexes m_nEntryKinds.
    const int row = std::clamp(g_Cursor.Current().nRow, 0, m_nShown - 1);
    const int kind = m_nEntryKinds[row];
    // Remembered so that the next Init puts the cursor back on this entry.
    g_SceneMgr.m_nGameMode = kind;
    Choose(kind);
    return;
  }
  DrawScreen();
  const cCursorState& c = g_Cursor.Current();
  DDBlt(&BackBuffer, c.nX, c.nY, 32, 32, &g_Surfaces[kAccessorySurface], 0, 0, 1);
}

void cTitleScene::StateNewStory() { StateSlots(true); }
void cTitleScene::StateContinue() { StateSlots(false); }

void cTitleScene::StateSlots(bool newStory) {
  if (m_nPhase == 0) {
    // Without story slots a new story needs no list and starts before any scan.
    if (newStory && !g_SystemData.m_bStorySlots) {
      StartNewStory();
      RequestScene(kSceneWorldMap);
      return;
    }
    ScanSaveSlots(g_SaveSlots);
    g_Cursor.Current() = cCursorState{};
    m_nSlotScroll = 0;
    m_nPhase = 1;
  }
  // At most ten slots are visible; the rest are reached by scrolling. Four slots give four rows.
  m_nSlotRows = std::min(g_SaveSlots.Count(), kMaxSlotRows);
  const cSceneLayout& at = SlotLayout();
  g_Cursor.MoveList(PlayerDir(), 1, m_nSlotScroll, at.nY, kSlotRowHeight, at.nX, m_nSlotRows, g_SaveSlots.Count(),
                    1, 0);
  PlayMoveSound(kMoveBoth);
  const uint16_t buttons = PlayerButtons();
  // The row serves as the slot number without adding m_nSlotScroll: it counts from the start of
  // the list, not from the first visible line.
  const int slot = g_Cursor.Current().nRow;
  if (buttons & kButtonDecide) {
    if (newStory) {
      // Only where no file exists: a slot that cannot be read (damaged, of a
      // newer version) would be overwritten by the first automatic save.
      if (!StorySlotFree(slot)) {
        ReportDamagedSlot(slot);
        PlaySysSound(kSoundRefuse);
        return;
      }
      PlaySysSound(kSoundDecide);
      StartNewStory();
      // Set after StartNewStory, so that its reset cannot undo the choice. The world map saves
      // into this slot after a stage.
      g_Progress.m_bSlotActive = 1;
      g_Progress.m_nSlot = slot;
      RequestScene(kSceneWorldMap);
      return;
    }
    // A missing file is refused before any reading. A failed read leaves the progress untouched,
    // and the list stays open either way.
    if (StorySlotFree(slot) || !ContinueStory(slot)) {
      PlaySysSound(kSoundRefuse);
      return;
    }
    PlaySysSound(kSoundDecide);
    RequestScene(g_Progress.m_bStageByNumber ? kSceneStage : kSceneWorldMap);
    return;
  }
  if (buttons & kButtonCancel) {
    PlaySysSound(kSoundCancel);
    g_Cursor.Pop(1);
    m_nState = kTitleMenu;
    // Makes the next visit scan the slots again, since their files may have changed meanwhile.
    m_nPhase = 0;
    return;
  }
  DDBlt(&BackBuffer, 0, 0, 640, 480, &g_Surfaces[kTitleSurface], 0, 0, 0);
  AnimatePalette();
  DrawSaveSlots(&BackBuffer, at.nX, at.nY, g_SaveSlots, m_nSlotScroll, m_nSlotRows);
  const cCursorState& c = g_Cursor.Current();
  DDBlt(&BackBuffer, c.nX, c.nY, 16, 16, &g_Surfaces[kAccessorySurface], 0, 64, 1);
}
