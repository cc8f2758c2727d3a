/*
 * Lists the player's settings on a kept work surface and edits them in place in g_OptionData. Init
 * builds the rows and the surface; StateOptions then runs by m_nPhase, from entering to choosing a
 * row to editing its value. Choose finds the setting's field through kFields and points m_pValue
 * at it, and StateEdit writes through that pointer, so cancel has to put a saved copy back. As the
 * surface outlives the frame, a new value shows only after RenderScreen. The settings are saved
 * when the scene has faded out.
 */
#include "frontend/option_scene.h"

#include <algorithm>

#include "app/main_wnd/main_wnd.h"
#include "app/program/program_objects.h"
#include "app/program/program_state.h"
#include "app/scene/cursor.h"
#include "app/scene/frame_requests.h"
#include "app/scene/hbt_palette.h"
#include "app/startup/sound_tables.h"
#include "foundation/text.h"
#include "frontend/list_screen.h"
#include "platform/core/clock.h"
#include "platform/core/messages.h"
#include "project/global_records.h"
#include "project/player_settings.h"
#include "project/progress_globals.h"
#include "project/project_paths.h"
#include "sound/se/ds_sound.h"
#include "stage/front_link.h"

namespace {

constexpr int kTitleEntryOptions = 5;
constexpr int kMusicSlot = 5;
constexpr int kRowsY = 80, kRowHeight = 16, kCursorX = 48, kCaptionX = 64, kHelpY = 264;
constexpr int kSubEnter = 0, kSubChoose = 1, kSubEdit = 2;

// The Option.dat field and the highest value of each kind (null: no value).
struct OptionField {
  int32_t cOptionData::*member;
  int highest;
};
// Indexed by entry kind, so the rows must keep the order of eOptionEntry. The two null rows are
// the registered name and the way back.
constexpr OptionField kFields[kOptionEntries] = {
    {&cOptionData::m_nColour, 23},       {&cOptionData::m_bJoystick, 1},
    {&cOptionData::m_nBgmVolume, 7},     {&cOptionData::m_nSeVolume, 10},
    {&cOptionData::m_nRankMode, 3},      {nullptr, 0},
    {&cOptionData::m_nReplayAutoSave, 2}, {&cOptionData::m_nReplayOrder, 2},
    {&cOptionData::m_nMessageAuto, 21},  {nullptr, 0},
};
constexpr int kMessageAutoLabels = 22;

int32_t FieldValue(int kind) { return kFields[kind].member ? g_OptionData.*kFields[kind].member : 0; }

const char* Caption(int kind) { return g_SystemData.m_vOptionMenu.At(kind).m_strCaption.c_str(); }

// The clamp keeps a stored setting outside 0..10 from reading past the volume table.
void SetSoundVolumes(int setting) {
  SetLoadedSoundVolumes(kDsVolumeTable[std::clamp(setting, 0, 10)]);
}

}  // namespace

// Captions of up to 8 characters share the column at 224; one of 10 moves its value to (10 + 6) x
// 16 = 256.
int OptionValueX(const char* caption) { return std::max(224, (StrCountChars(caption) + 6) * 16); }

std::string OptionValueText(int kind) {
  const int value = FieldValue(kind);
  switch (kind) {
    case kOptionJoystick:
      return value == 0 ? "OFF" : "ON";
    // A stored value outside a text list is the bounds error: the program
    // closes, showing the list's first text meanwhile.
    case kOptionRankMode:
      return g_SystemData.m_vRankModeTexts.At(value);
    case kOptionReplaySave:
      return g_SystemData.m_vReplaySaveTexts.At(value);
    case kOptionReplayOrder:
      return g_SystemData.m_vReplayOrderTexts.At(value);
    case kOptionRankName:
      return g_OptionData.m_strRankName;
    case kOptionMessageAuto:
      // Half seconds from 0 to 20; 21 and anything outside shows the last label.
      return MessageAutoLabels[value >= 0 && value < kMessageAutoLabels ? value : kMessageAutoLabels - 1];
    case kOptionBack:
      return "";
    // Colour and the two volumes show their plain number.
    default:
      return std::to_string(value);
  }
}

cOptionScene::cOptionScene() : cFrontScene(kSceneOption, {static_cast<StateFunc>(&cOptionScene::StateOptions)}) {}

void cOptionScene::Init() {
  if (!InitCommon()) return;
  g_Cursor.Reset();
  m_nShown = 0;
  const cVector<cCmd>& menu = g_SystemData.m_vOptionMenu;
  for (int i = 0; i < menu.Count() && m_nShown < kOptionEntries; ++i)
    if (menu[i].m_nEnable) m_nEntryKinds[m_nShown++] = i;
  // Keeps one row to stand on: the row clamp in StateChoose needs m_nShown to be at least 1.
  if (m_nShown == 0) m_nEntryKinds[m_nShown++] = kOptionColour;
  BuildScreen();
  m_nPhase = kSubEnter;
}

void cOptionScene::BuildScreen() {
  if (!AddListScreenSurface()) return;
  RenderScreen();
}

void cOptionScene::RenderScreen() {
  DDSURFACEDATA* screen = ListScreenSurface();
  if (!screen) return;
  DrawListFrame(screen, g_SystemData.m_vTitleMenu.At(kTitleEntryOptions).m_strCaption.c_str());
  cFont& font = g_Fonts[1];
  for (int row = 0; row < m_nShown; ++row) {
    const int kind = m_nEntryKinds[row];
    const int y = kRowsY + row * kRowHeight;
    const char* caption = Caption(kind);
    font.DrawText(screen, kCaptionX, y, caption);
    const std::string value = OptionValueText(kind);
    // The name as stored, without the letter pictures the font option adds.
    const bool plain = kind == kOptionRankName && g_SystemData.m_nFontOptionA != 0;
    // Switched off for this one text and back on right after it, because the same font draws the
    // remaining rows and the help line.
    if (plain) font.SetLetterPictures(false);
    font.DrawText(screen, OptionValueX(caption), y, value.c_str());
    if (plain) font.SetLetterPictures(true);
  }
  if (g_SystemData.m_bOptionHelp) {
    const char* help = g_SystemData.m_strOptionHelp.c_str();
    // Centred by its measured width, not by a character count.
    font.DrawText(screen, 320 - font.MeasureText(help).cx / 2, kHelpY, help);
  }
}

// The renderer is handed over so that the rows can be drawn again if the surface has lost its
// contents.
void cOptionScene::DrawScreen() { DrawListScreen([this] { RenderScreen(); }); }

void cOptionScene::StateOptions() {
  // Entering falls through to choosing in the same frame.
  if (m_nPhase == kSubEnter) {
    g_Cursor.Current() = cCursorState{};
    m_nPhase = kSubChoose;
  }
  if (m_nPhase == kSubChoose)
    StateChoose();
  else
    StateEdit();
}

void cOptionScene::StateChoose() {
  g_Cursor.MoveGrid(PlayerDir(), kCursorX, kRowsY, 0, kRowHeight, 1, m_nShown);
  PlayMoveSound(kMoveVertical);
  const uint16_t buttons = PlayerButtons();
  if (buttons & kButtonDecide) {
    PlaySysSound(kSoundDecide);
    // The row is only a place in the list; the kind behind it selects the field, as disabled
    // entries shift the rows.
    Choose(m_nEntryKinds[std::clamp(g_Cursor.Current().nRow, 0, m_nShown - 1)]);
    return;
  }
  if (buttons & kButtonCancel) {
    PlaySysSound(kSoundCancel);
    m_nPhase = kSubEnter;
    RequestScene(kSceneTitle);
    return;
  }
  DrawScreen();
  DrawListCursor();
}

void cOptionScene::Choose(int kind) {
  m_nEditKind = kind;
  if (kind == kOptionBack) {
    m_nPhase = kSubEnter;
    RequestScene(kSceneTitle);
    return;
  }
  // This case and the one above must return before the field is taken below, since their kFields
  // rows hold a null member.
  if (kind == kOptionRankName) {
    EditRankName();
    return;
  }
  m_pValue = &(g_OptionData.*kFields[kind].member);
  m_nLowest = 0;
  m_nHighest = kFields[kind].highest;
  // Kept for cancel, as editing overwrites the setting itself.
  m_nSavedValue = *m_pValue;
  // Keeps the row's cursor as Previous(), from which StateEdit takes the height of the marks.
  g_Cursor.Push(0);
  m_nPhase = kSubEdit;
}

void cOptionScene::EditRankName() {
  // The window thread shows the dialog with the workers suspended and sets
  // the done flag afterwards.
  bNameDialogDone = 0;
  // The flag is cleared before this call; clearing it afterwards could wipe out a finished
  // dialog's signal and leave the loop waiting.
  plat::SendMessage(hMainWnd, WM_NAME_DIALOG, 0, 0);
  while (!bNameDialogDone) {
    // Once the program is quitting and the window is gone, the wait is given up, as the flag may
    // never come.
    if (bQuit && !hMainWnd.load()) break;
    plat::Sleep(1);
  }
  // The surface still shows the former name, so it is rendered before it is copied.
  RenderScreen();
  DrawScreen();
}

// Only colour and sound volume act while being changed; the music volume waits for the decide
// button in StateEdit.
void cOptionScene::ApplyValue() {
  if (m_nEditKind == kOptionColour) LoadHbtPalette(*m_pValue);
  if (m_nEditKind == kOptionSe) SetSoundVolumes(*m_pValue);
}

void cOptionScene::StateEdit() {
  const uint16_t dir = PlayerDir();
  // Bit 4 raises and bit 8 lowers the value; with both set, the two steps run one after the other.
  for (const int step : {(dir & 4) ? 1 : 0, (dir & 8) ? -1 : 0}) {
    if (!step) continue;
    int value = *m_pValue + step;
    // Wraps at both ends: a sound volume of 10 steps up to 0, and 0 steps down to 10. A stored
    // value well above the range drops to the lowest with either step.
    if (value > m_nHighest) value = m_nLowest;
    if (value < m_nLowest) value = m_nHighest;
    *m_pValue = value;
    ApplyValue();
    RenderScreen();
  }
  PlayMoveSound(kMoveVertical);
  const uint16_t buttons = PlayerButtons();
  if (buttons & kButtonDecide) {
    PlaySysSound(kSoundDecide);
    // The music starts again at the new volume.
    if (m_nEditKind == kOptionBgm)
      RequestBgm(g_SystemData.m_vSceneMusic.At(kMusicSlot), g_SystemData.m_vSceneMusicKeep.At(kMusicSlot), kMusicSlot,
                 1);
    g_Cursor.Pop(1);
    m_nPhase = kSubChoose;
    return;
  }
  if (buttons & kButtonCancel) {
    PlaySysSound(kSoundCancel);
    *m_pValue = m_nSavedValue;
    // Restoring the field alone would leave the palette or the sound volumes at the cancelled
    // value.
    ApplyValue();
    g_Cursor.Pop(1);
    m_nPhase = kSubChoose;
    RenderScreen();
    return;
  }
  DrawScreen();
  const cCursorState& entry = g_Cursor.Previous();
  // The cell at y 80 marks the row being edited; the active cursor sits 16 pixels left of its
  // value.
  DrawAccessory(entry.nX, entry.nY, 0, 80);
  DrawAccessory(OptionValueX(Caption(m_nEditKind)) - 16, entry.nY, 0, 64);
}

void cOptionScene::OnFadedOut() {
  // A failed save is reported by the record layer; the switch goes on. The
  // player leaves the screen to keep the settings: a refused Option.dat is
  // set aside for them.
  SaveOptions();
}
