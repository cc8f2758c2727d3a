/*
 * Runs the world map's menu as a state machine that redraws the back buffer each frame. Init
 * gathers the enabled entries, Begin fades in, and StateMenu turns the chosen entry's kind into
 * the next state. The question states keep their step in m_nPhase, where 0 means just entered, and
 * go back through ToMenu. The cursor stack mirrors this nesting: each deeper level is pushed on
 * entry and must be popped once on return, or the menu would come back with the wrong cursor.
 */
#include "frontend/map_menu_scene.h"

#include <algorithm>
#include <string>

#include "app/program/program_objects.h"
#include "app/scene/cursor.h"
#include "app/scene/frame_requests.h"
#include "app/scene/menu_windows.h"
#include "app/scene/palette_anim.h"
#include "foundation/text.h"
#include "frontend/number_text.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_draw_helpers.h"
#include "graphics/surface_table.h"
#include "project/global_records.h"
#include "project/progress_globals.h"

namespace {

constexpr int kAccessorySurface = 50, kWindowSurface = 46;
constexpr int kRow = 16;
constexpr int kMaxSlotRows = 10;
constexpr int kBackColour = 16;
constexpr int kCentreX = 320;

void FillBack() { DDFillSurface(&BackBuffer, kBackColour); }

void SmallCursor(const cCursorState& c, int sourceY) {
  DDBlt(&BackBuffer, c.nX, c.nY, 16, 16, &g_Surfaces[kAccessorySurface], 0, sourceY, 1);
}

// A slot number outside the list (a damaged file) counts as no slot.
bool HasSlot() { return g_Progress.m_nSlot >= 0 && g_Progress.m_nSlot < g_SaveSlots.Count(); }

// A two-answer question at (x, y); the row decided, -1 cancelled, -2 nothing yet.
int AskTwo(int first, int y) {
  // Must be worked out as in DrawQuestion, so that the cursor lines up with the window's rows.
  const int x = g_SystemData.CenterMenuX(kCentreX, first, 2, 1);
  g_Cursor.MoveGrid(PlayerDir(), x, y, 0, kRow, 1, 2);
  PlayMoveSound(kMoveVertical);
  const uint16_t buttons = PlayerButtons();
  // The decide sound is left to the caller, because confirming a save has a sound of its own;
  // cancel is sounded here, so callers handle -1 silently.
  if (buttons & kButtonDecide) return g_Cursor.Current().nRow;
  if (buttons & kButtonCancel) {
    PlaySysSound(kSoundCancel);
    return -1;
  }
  return -2;
}

void DrawQuestion(int first, int y) {
  DrawTextWindow(g_SystemData.CenterMenuX(kCentreX, first, 2, 1), y, first, 2, 1);
}

}  // namespace

cMapMenuScene::cMapMenuScene()
    : cFrontScene(kSceneMapMenu, {static_cast<StateFunc>(&cMapMenuScene::StateMenu),
                                  static_cast<StateFunc>(&cMapMenuScene::StateSave),
                                  static_cast<StateFunc>(&cMapMenuScene::StateAutoSave),
                                  static_cast<StateFunc>(&cMapMenuScene::StateBackToMap),
                                  static_cast<StateFunc>(&cMapMenuScene::StateBackToTitle)}) {}

void cMapMenuScene::Init() {
  if (!InitCommon()) return;
  m_nShown = 0;
  const cVector<cCmd>& menu = g_SystemData.m_vMapMenu;
  // Maps shown rows to entry kinds. With kind 1 disabled, the rows hold 0, 2, 3, so row 1 means
  // kind 2, back to the map.
  for (int i = 0; i < menu.Count() && m_nShown < kMapMenuEntries; ++i)
    if (menu[i].m_nEnable) m_nEntryKinds[m_nShown++] = i;
  // At least one row must exist: StateMenu clamps the row to 0..m_nShown - 1, which needs a count
  // above zero.
  if (m_nShown == 0) m_nEntryKinds[m_nShown++] = kMenuSave;
  g_Cursor.Reset();
}

void cMapMenuScene::DrawScreen() {
  FillBack();
  const cVector<cCmd>& menu = g_SystemData.m_vMapMenu;
  int longest = 0;
  for (int i = 0; i < m_nShown; ++i)
    longest = std::max(longest, StrCountChars(menu.At(m_nEntryKinds[i]).m_strCaption.c_str()));
  // One character wider than the longest caption, as the captions start 16 pixels in to leave room
  // for the cursor: 7 characters give 8 x 16 = 128 pixels.
  DDBltFramed(&BackBuffer, kMapMenuX, kMapMenuY, (longest + 1) * kRow, m_nShown * kRow, &g_Surfaces[kWindowSurface],
              1, 240);
  for (int i = 0; i < m_nShown; ++i)
    g_Fonts[1].DrawText(&BackBuffer, kMapMenuX + 16, kMapMenuY + i * kRow,
                        menu.At(m_nEntryKinds[i]).m_strCaption.c_str());
  const int total = g_Progress.m_nTotal;
  if (g_SystemData.m_bMapMenuTotal && total > 0) {
    const std::string& label = g_SystemData.m_vSysTexts.At(4);
    // The box is sized to its text: a label of 5 characters and a total of 1234 give (5 + 4) x 16
    // = 144 pixels.
    const int w = (StrCountChars(label.c_str()) + GetDigitNum(total)) * kRow;
    g_Fonts[1].DrawTextInBoxF(&BackBuffer, kMapMenuX, kMapMenuTotalY, w, kRow, "%s%d", label.c_str(), total);
  }
  AnimatePalette();
}

void cMapMenuScene::DrawCursor() { SmallCursor(g_Cursor.Current(), 64); }

// Draws the cursor cell at the first row itself, since no MoveGrid of this scene has yet given the
// cursor a place.
void cMapMenuScene::Begin() {
  DrawScreen();
  DDBlt(&BackBuffer, kMapMenuX, kMapMenuY, 16, 16, &g_Surfaces[kAccessorySurface], 0, 64, 1);
  if (FadeInStep()) m_nState = kMapMenuMenu;
}

void cMapMenuScene::StateMenu() {
  g_Cursor.MoveGrid(PlayerDir(), kMapMenuX, kMapMenuY, 0, kRow, 1, m_nShown);
  PlayMoveSound(kMoveVertical);
  const uint16_t buttons = PlayerButtons();
  if (buttons & kButtonDecide) {
    PlaySysSound(kSoundDecide);
    const int row = std::clamp(g_Cursor.Current().nRow, 0, m_nShown - 1);
    // Relies on the states following the order of the entry kinds: kind 1 gives 2 + 1 = 3, the
    // automatic saving.
    m_nState = kMapMenuSave + m_nEntryKinds[row];
    // Leaves the menu's cursor underneath for ToMenu to bring back. Cancel below pushes nothing,
    // as it leaves the scene without a question.
    g_Cursor.Push(0);
    return;
  }
  if (buttons & kButtonCancel) {
    PlaySysSound(kSoundCancel);
    m_nState = kMapMenuBackToMap;
    return;
  }
  DrawScreen();
  DrawCursor();
}

// Clearing the phase makes the next chosen entry start with its own set-up again.
void cMapMenuScene::ToMenu() {
  g_Cursor.Pop(1);
  m_nPhase = 0;
  m_nState = kMapMenuMenu;
}

// Phase 0 sets up and runs on into phase 1 in the same frame; phase 1 is the slot list, and phase
// 2 the question whether to save into the chosen slot.
void cMapMenuScene::StateSave() {
  if (m_nPhase == 0) {
    g_Cursor.Current() = cCursorState{};
    // Without a slot yet the list's clamp puts the cursor on the first slot.
    g_Cursor.Current().nRow = g_Progress.m_nSlot;
    // Scanned on each entry from the menu, before the row count below is taken from the list.
    ScanSaveSlots(g_SaveSlots);
    m_nSlotRows = std::min(g_SaveSlots.Count(), kMaxSlotRows);
    m_nSlotScroll = g_Progress.m_nSlot;
    m_nPhase = 1;
  }
  if (m_nPhase == 1) {
    g_Cursor.MoveList(PlayerDir(), 1, m_nSlotScroll, kMapMenuSlotsY, kRow, kMapMenuSlotsX, m_nSlotRows,
                      g_SaveSlots.Count(), 1, 0);
    PlayMoveSound(kMoveBoth);
    const uint16_t buttons = PlayerButtons();
    if (buttons & kButtonDecide) {
      PlaySysSound(kSoundDecide);
      // The stack now holds menu, list and question, so the list's row is read through Previous()
      // while the question is open.
      g_Cursor.Push(0);
      // Starts on the second answer: a decide pressed at once saves nothing.
      g_Cursor.Current().nRow = 1;
      m_nPhase = 2;
      return;
    }
    if (buttons & kButtonCancel) {
      PlaySysSound(kSoundCancel);
      ToMenu();
      return;
    }
    FillBack();
    DrawSaveSlots(&BackBuffer, kMapMenuSlotsX, kMapMenuSlotsY, g_SaveSlots, m_nSlotScroll, m_nSlotRows);
    DrawCursor();
    return;
  }
  const int answer = AskTwo(12, kMapMenuSaveQuestionY);
  if (answer == 0) {
    PlaySysSound(kSoundSaveSlot);
    // The slot chosen in the list alone is remembered: automatic saving stays
    // as it was.
    g_Progress.m_nSlot = g_Cursor.Previous().nRow;
    g_Progress.SaveSlot(g_Progress.m_nSlot, PlayerSave::Asked);
  } else if (answer == 1) {
    PlaySysSound(kSoundDecide);
  }
  // Each answer, cancel included, leads back to the slot list, not to the menu. Phase 0 is
  // skipped, so the list's cursor and scroll stay where they were.
  if (answer != -2) {
    g_Cursor.Pop(1);
    m_nPhase = 1;
    return;
  }
  FillBack();
  DrawSaveSlots(&BackBuffer, kMapMenuSlotsX, kMapMenuSlotsY, g_SaveSlots, m_nSlotScroll, m_nSlotRows);
  DrawQuestion(12, kMapMenuSaveQuestionY);
  // The slot in question stays marked with the cell at y 80, while the active cursor uses the one
  // at y 64.
  SmallCursor(g_Cursor.Previous(), 80);
  DrawCursor();
}

void cMapMenuScene::StateAutoSave() {
  if (m_nPhase == 0) {
    g_Cursor.Current() = cCursorState{};
    // Opens on the answer that matches the present setting: row 0 for on, row 1 for off.
    g_Cursor.Current().nRow = g_Progress.m_bSlotActive ? 0 : 1;
    // Decided once on entry: phase 1 asks the question, phase 2 only shows that there is no slot
    // to hold the switch.
    m_nPhase = HasSlot() ? 1 : 2;
  }
  if (m_nPhase == 1) {
    const int answer = AskTwo(14, kMapMenuQuestionY);
    if (answer >= 0) {
      PlaySysSound(kSoundDecide);
      // The slot's file holds the switch as the question leaves it: ON saves
      // the progress with it at once; OFF sets it in the file alone, the
      // progress there kept (a continued story then saves nothing by itself).
      g_Progress.m_bSlotActive = answer == 0 ? 1 : 0;
      if (answer == 0)
        g_Progress.SaveSlot(g_Progress.m_nSlot, PlayerSave::Asked);
      else
        cSaveData::StoreSlotSwitch(g_Progress.m_nSlot, 0);
    }
    // Cancel (-1) also ends here, with the switch and the file untouched.
    if (answer != -2) {
      ToMenu();
      return;
    }
    FillBack();
    DrawQuestion(14, kMapMenuQuestionY);
    DrawCursor();
    return;
  }
  // No slot yet: the message until any button.
  const uint16_t buttons = PlayerButtons();
  if (buttons & (kButtonDecide | kButtonCancel)) {
    // With both buttons down, the decide sound wins.
    PlaySysSound(buttons & kButtonDecide ? kSoundDecide : kSoundCancel);
    ToMenu();
    return;
  }
  FillBack();
  DrawTextWindow(g_SystemData.CenterMenuX(kCentreX, 16, 1, 0), kMapMenuNoSlotY, 16, 1, 0);
}

// Reached from the menu entry as well as by cancel in the menu.
void cMapMenuScene::StateBackToMap() {
  m_nPhase = 0;
  RequestScene(kSceneWorldMap);
}

void cMapMenuScene::StateBackToTitle() {
  if (m_nPhase == 0) {
    g_Cursor.Current() = cCursorState{};
    // Starts on the answer that stays, so leaving for the title takes a deliberate move to row 0.
    g_Cursor.Current().nRow = 1;
    m_nPhase = 1;
  }
  const int answer = AskTwo(17, kMapMenuQuestionY);
  if (answer == 0) {
    PlaySysSound(kSoundDecide);
    RequestScene(kSceneTitle);
    return;
  }
  if (answer == 1) PlaySysSound(kSoundDecide);
  // The second answer and cancel both return to the menu; they differ only in the sound.
  if (answer != -2) {
    ToMenu();
    return;
  }
  FillBack();
  DrawQuestion(17, kMapMenuQuestionY);
  DrawCursor();
}
