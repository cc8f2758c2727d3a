// The options scene: wrap-around editing, the immediate effects of the sound
// volume and the music, cancel restoring, the registered name through the
// ranking-name dialog, the rows and their value column, and Option.dat's
// bytes at the end.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main_wnd/main_wnd.h"
#include "app/main_wnd/program_hooks.h"
#include "app/program/program_objects.h"
#include "app/program/program_state.h"
#include "app/scene/cursor.h"
#include "app/scene/scene_mgr.h"
#include "foundation/log.h"
#include "frontend/front_scene.h"
#include "frontend/list_screen.h"
#include "frontend/option_scene.h"
#include "platform/audio/audio.h"
#include "platform/core/messages.h"
#include "platform/dialog/dialog_actions.h"
#include "platform/dialog/dialog_backend.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "resources/name_dialog.h"
#include "sound/se/ds_sound.h"
#include "support/audio_files.h"
#include "support/draw_fixture.h"
#include "support/scene_harness.h"
#include "support/temp_dir.h"
#include "support/test_font.h"

using testing_support::PixelAt;
using testing_support::SceneHarness;

namespace {

namespace fs = std::filesystem;

// Palette index the fonts draw with. InkIn searches for its exact colour, so nothing else on the
// list surface may use this index, or a blank strip would count as text.
constexpr int kInk = 200;

// The main window as the options use it: sounds and music logged, and
// message 1025 answered as the window thread does.
plat::LRESULT OptionWindow(plat::HWND w, plat::UINT message, plat::WPARAM wParam, plat::LPARAM) {
  if (message == WM_SYS_SOUND) SceneHarness::s_sounds.push_back(int(wParam));
  if (message == WM_BGM) SceneHarness::s_music.push_back(int(wParam));
  // The dialog runs to its end inside this message, and the done flag is set after it. Code that
  // waits for the flag therefore goes on after the answer was given.
  if (message == WM_NAME_DIALOG) {
    const ProgramMessageHooks& h = GetProgramMessageHooks();
    h.RunNameDialog(w);
    h.SetNameDialogDone();
  }
  return 0;
}

// Runs the options scene frame by frame on top of SceneHarness. The tests put values into
// g_OptionData, steer with Edit and Press, and read back the globals, the surfaces and the two
// logs that OptionWindow fills. g_OptionData and hMainWnd are global, so they are set both before
// and after a test.
class OptionTest : public SceneHarness {
 protected:
  void SetUp() override {
    // The base part goes first because the steps below write into its folder m_dir.
    SceneHarness::SetUp();
    ASSERT_EQ(OpenReport("Report_Game.txt"), 1);
    WriteTitleBitmaps();
    // Every 16-pixel cell gets its own colour: the row is added to the middle byte and the column
    // to the low one. Column 0, row 4 is 0x008400, so one pixel tells which cell was drawn.
    WriteBitmap("Accessory.bmp", 96, 128,
                [](int x, int y) { return 0x008000u + uint32_t(y / 16) * 0x100 + uint32_t(x / 16); });
    testing_support::InstallTestFont(m_dir.path());
    ASSERT_TRUE(g_Fonts[1].Create(testing_support::kTestFontFamily, 0, 10, 16, 16, kInk, 0, nullptr, 0, 0, nullptr, 0));
    ASSERT_TRUE(g_Fonts[2].Create(testing_support::kTestFontFamily, 0, 10, 32, 32, kInk, 0, nullptr, 0, 0, nullptr, 0));
    fs::create_directories(m_dir.path() / "user_data");
    window_ = plat::CreateWindowObject(OptionWindow);
    hMainWnd = window_;
    plat::UseScriptedDialogs();
    plat::ClearDialogScripts();
    // The result is dropped here. The call clears what an earlier test left behind, so the zero
    // expected in TearDown speaks for this test alone.
    plat::TakeUnansweredDialogs();
    g_OptionData = cOptionData();
    g_SceneMgr.m_nScene = kSceneOption;
    g_SceneMgr.m_nGameMode = 5;
  }
  void TearDown() override {
    // A dialog that opened with no script to answer it fails the test here, even if the test's own
    // checks passed.
    EXPECT_EQ(plat::TakeUnansweredDialogs(), 0);
    plat::ClearDialogScripts();
    g_Fonts[1].Release();
    g_Fonts[2].Release();
    g_OptionData = cOptionData();
    // The global goes back to the harness window before window_ is destroyed, so it does not name
    // a dead window while the base class cleans up.
    hMainWnd = m_hWnd;
    plat::DestroyWindow(window_);
    SceneHarness::TearDown();
  }
  // The cast gives null when the current scene is of another class, so this is for use while the
  // options are running.
  cOptionScene* Scene() { return dynamic_cast<cOptionScene*>(Current()); }
  // The entry list running (its first frame clears the cursor).
  void ToMain() {
    ASSERT_TRUE(StepUntilState(kOptionMain));
    Step();
    // Clearing the logs last drops what the opening frames sent, so a test's expected lists begin
    // at the entry list.
    s_sounds.clear();
    s_music.clear();
  }
  // Presses a button or a direction for one frame, then lets go.
  void Press(uint16_t dir, uint16_t buttons = 0) {
    Step(dir, buttons);
    // The frame without input separates two presses, so that a second press in the same direction
    // counts as new and not as held.
    Step();
  }
  // From the entry list: the row chosen and decided.
  void Edit(int row) {
    // The row is written straight into the topmost cursor, which must be the entry list's. It is a
    // screen row and equals the option's kind only while no entry above it is disabled.
    g_Cursor.Current().nRow = row;
    Press(0, kButtonDecide);
  }
  // Stops at the first matching pixel. The right and bottom edges are exclusive, so neighbouring
  // cells can be tested apart.
  bool InkIn(int x, int y, int w, int h) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i)
        if (PixelAt(ListScreenSurface(), i, j) == testing_support::PaletteArgb(kInk)) return true;
    return false;
  }
  plat::HWND window_ = nullptr;
};

// The cases cross the ends of the ranges. The colour has the values 0 to 23, so up from 23 gives 0
// and down from 0 gives 23. The start value is written before the value list opens, because cancel
// must bring back what was there at that moment.
TEST_F(OptionTest, ValuesWrapAtBothEndsAndCancelRestoresThem) {
  struct Case {
    int kind;
    // A pointer to member lets one loop set and check different fields.
    int32_t cOptionData::*field;
    int start;
    uint16_t dir;
    int want;
  } cases[] = {
      {kOptionColour, &cOptionData::m_nColour, 23, kDirUp, 0},
      {kOptionColour, &cOptionData::m_nColour, 0, kDirDown, 23},
      {kOptionJoystick, &cOptionData::m_bJoystick, 1, kDirUp, 0},
      {kOptionBgm, &cOptionData::m_nBgmVolume, 0, kDirDown, 7},
      {kOptionRankMode, &cOptionData::m_nRankMode, 3, kDirUp, 0},
      {kOptionReplayOrder, &cOptionData::m_nReplayOrder, 1, kDirUp, 2},
      {kOptionMessageAuto, &cOptionData::m_nMessageAuto, 21, kDirUp, 0},
      {kOptionMessageAuto, &cOptionData::m_nMessageAuto, 0, kDirDown, 21},
  };
  ToMain();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " from " << c.start);
    g_OptionData.*c.field = c.start;
    Edit(c.kind);
    // Depth 2 is the value cursor on top of the entry cursor. Without it the following presses
    // would go to the entry list, so the test stops here.
    ASSERT_EQ(g_Cursor.Depth(), 2);
    Press(c.dir);
    EXPECT_EQ(g_OptionData.*c.field, c.want);
    Press(0, kButtonCancel);
    EXPECT_EQ(g_OptionData.*c.field, c.start);
    // Cancel must take off the value cursor and leave the entry cursor on its row; the next case
    // starts from that list.
    EXPECT_EQ(g_Cursor.Depth(), 1);
    EXPECT_EQ(g_Cursor.Current().nRow, c.kind);
  }
  // Up and down in one frame: both act.
  g_OptionData.m_nSeVolume = 4;
  Edit(kOptionSe);
  // Both steps together give 4 again. If one direction won over the other, the result would be 5
  // or 3.
  Press(kDirUp | kDirDown);
  EXPECT_EQ(g_OptionData.m_nSeVolume, 4);
}

// Two effects with two copies each make four buffers. A step of the value must reach all four at
// once, before any decide.
TEST_F(OptionTest, SoundVolumeReachesEveryLoadedEffectAndCancelPutsItBack) {
  ASSERT_TRUE(plat::AudioOpen(plat::AudioBackend::Null));
  ASSERT_TRUE(DS_Init(nullptr, 22050, 8, 1));
  // The 16 bytes of a PCM format block: format 1, one channel, 22050 samples a second, 22050 bytes
  // a second at one byte per sample, block size 1, 8 bits.
  const std::string fmt = testing_support::Bytes().Le16(1).Le16(1).Le32(22050).Le32(22050).Le16(1).Le16(8).data;
  testing_support::Bytes body;
  // 0x80 is silence in unsigned 8-bit PCM. The body comes to 4 + 24 + 16 = 44 bytes, the size the
  // RIFF header states.
  body.Str("WAVE").Str("fmt ").Le32(16).Str(fmt).Str("data").Le32(8).Str(std::string(8, '\x80'));
  testing_support::WriteAll("a.wav", testing_support::Bytes().Str("RIFF").Le32(uint32_t(body.data.size())).Str(body.data).data);
  g_SoundBuffers.assign(2, DSSoundEntry{});
  // Loaded at table entry 7 to agree with the option value set next, so the level expected after
  // cancel is also the level at the start.
  for (DSSoundEntry& e : g_SoundBuffers) ASSERT_TRUE(DS_Load(&e, "a.wav", 2, kDsVolumeTable[7]));
  g_OptionData.m_nSeVolume = 7;
  ToMain();
  Edit(kOptionSe);
  Press(kDirUp);
  EXPECT_EQ(g_OptionData.m_nSeVolume, 8);
  for (DSSoundEntry& e : g_SoundBuffers)
    for (int copy = 0; copy < 2; ++copy) EXPECT_EQ(DS_GetVolume(&e, copy), -200);
  // The second step goes to 9, so cancel has to return to the value from the opening and not just
  // undo one step.
  Press(kDirUp);
  Press(0, kButtonCancel);
  EXPECT_EQ(g_OptionData.m_nSeVolume, 7);
  for (DSSoundEntry& e : g_SoundBuffers)
    for (int copy = 0; copy < 2; ++copy) EXPECT_EQ(DS_GetVolume(&e, copy), -400);
  // The buffers are released before the sound system and the audio device are closed.
  for (DSSoundEntry& e : g_SoundBuffers) DS_Release(&e);
  g_SoundBuffers.clear();
  DS_End();
  plat::AudioClose();
}

TEST_F(OptionTest, DecideOnTheMusicVolumeForcesTheOptionsMusicAgain) {
  g_SystemData.m_vSceneMusic.At(5) = 3;
  g_SystemData.m_vSceneMusicKeep.At(5) = 1;
  // The first frame sends the scene's music. ToMain clears the log afterwards, so the 5 expected
  // further down comes from the decide.
  Step();
  EXPECT_EQ(s_music, std::vector<int>{5});
  ToMain();
  Edit(kOptionBgm);
  Press(kDirDown);
  EXPECT_TRUE(s_music.empty());
  Press(0, kButtonDecide);
  EXPECT_EQ(s_music, std::vector<int>{5});  // kept music would not restart unforced
  // One decide sound comes from opening the value and one from accepting it; the change between
  // them logs none.
  EXPECT_EQ(s_sounds, (std::vector<int>{kSoundDecide, kSoundDecide}));
  // One step down from 7, the value a new cOptionData starts with.
  EXPECT_EQ(g_OptionData.m_nBgmVolume, 6);
  // Decide on another value changes no music.
  Edit(kOptionColour);
  Press(0, kButtonDecide);
  // The log was not cleared in between, so this single 5 is still the earlier one.
  EXPECT_EQ(s_music, std::vector<int>{5});
}

TEST_F(OptionTest, RowsLeaveOutDisabledEntriesAndValuesFollowTheCaption) {
  for (int i = 0; i < kOptionEntries; ++i) g_SystemData.m_vOptionMenu.At(i).m_strCaption = "c";
  g_SystemData.m_vOptionMenu.At(kOptionJoystick).m_strCaption = "abcdefghijkl";  // 12 characters
  g_SystemData.m_vOptionMenu.At(kOptionBgm).m_nEnable = 0;
  g_SystemData.m_vOptionMenu.At(kOptionSe).m_nEnable = 0;
  ToMain();
  ASSERT_EQ(Scene()->m_nShown, 8);
  // Kinds 2 and 3 are the disabled ones. From row 2 on, row and kind differ: row 2 holds kind 4.
  const int want[] = {0, 1, 4, 5, 6, 7, 8, 9};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Scene()->m_nEntryKinds[i], want[i]) << i;
  // Row 0: "0" at 224; row 1: "ON" at (12 + 6) x 16 = 288, after the caption ending at 256.
  EXPECT_TRUE(InkIn(224, 80, 16, 16));
  // Captions start at x 64, so a one-character caption ends at 80 and the strip from there to the
  // value at 224 must be empty.
  EXPECT_FALSE(InkIn(80, 80, 144, 16));
  EXPECT_TRUE(InkIn(288, 96, 16, 16));
  EXPECT_FALSE(InkIn(256, 96, 32, 16));
  // The value cursor sits one cell before the value, the entry cursor on the row.
  Edit(1);
  Step();
  EXPECT_EQ(BackPixel(272, 96), testing_support::Argb(0x008400));
  EXPECT_EQ(BackPixel(48, 96), testing_support::Argb(0x008500));
  Press(0, kButtonCancel);

  for (cCmd& entry : g_SystemData.m_vOptionMenu) entry.m_nEnable = 0;
  // The old scene is deleted so that the next Step builds a new one, with its rows worked out from
  // the changed flags.
  g_SceneMgr.DeleteScenes();
  g_SceneMgr.m_nScene = kSceneOption;
  Step();
  // With every entry disabled the list still keeps one row, the colour, so the cursor has a row to
  // stand on.
  EXPECT_EQ(Scene()->m_nShown, 1);
  EXPECT_EQ(Scene()->m_nEntryKinds[0], kOptionColour);
}

// Any non-zero joystick value reads as ON, as 5 shows. For the automatic messages 20 reads as
// 10.0, so one step is worth 0.5, and the step after it, 21, is OFF.
TEST_F(OptionTest, ValueTexts) {
  g_SystemData.m_vRankModeTexts.At(2) = "auto";
  struct Case {
    int kind;
    int32_t cOptionData::*field;
    int value;
    const char* text;
  } cases[] = {
      {kOptionJoystick, &cOptionData::m_bJoystick, 0, "OFF"},
      {kOptionJoystick, &cOptionData::m_bJoystick, 5, "ON"},
      {kOptionSe, &cOptionData::m_nSeVolume, 10, "10"},
      {kOptionRankMode, &cOptionData::m_nRankMode, 2, "auto"},
      {kOptionMessageAuto, &cOptionData::m_nMessageAuto, 0, "0.0"},
      {kOptionMessageAuto, &cOptionData::m_nMessageAuto, 20, "10.0"},
      {kOptionMessageAuto, &cOptionData::m_nMessageAuto, 21, "OFF"},
      {kOptionMessageAuto, &cOptionData::m_nMessageAuto, 40, "OFF"},
      {kOptionMessageAuto, &cOptionData::m_nMessageAuto, -1, "OFF"},
  };
  for (const Case& c : cases) {
    g_OptionData.*c.field = c.value;
    EXPECT_EQ(OptionValueText(c.kind), c.text) << c.kind << " " << c.value;
  }
  // 40 and -1 were outside the range too, yet they gave a text without setting the quit flag. The
  // replay order below behaves differently.
  EXPECT_EQ(bQuit, 0);
  // Outside its text list: the first text, and the program closes.
  g_OptionData.m_nReplayOrder = 3;
  EXPECT_EQ(OptionValueText(kOptionReplayOrder), g_SystemData.m_vReplayOrderTexts.At(0));
  EXPECT_EQ(bQuit, 1);
}

TEST_F(OptionTest, OptionDatHoldsTheEditedValuesAndTheNameFromTheDialog) {
  RegisterNameDialogTemplate();
  g_OptionData.m_nColour = 4;
  g_OptionData.m_nBgmVolume = 3;
  g_OptionData.m_nSeVolume = 10;
  g_OptionData.m_nRankMode = 2;
  g_OptionData.m_nReplayAutoSave = 1;
  g_OptionData.m_nReplayOrder = 1;
  g_OptionData.m_nMessageAuto = 4;
  ToMain();
  Edit(kOptionJoystick);
  // The joystick goes from its default 1 to 0; with two values either direction would do. The
  // colour below goes up from 4 to 5.
  Press(kDirDown);
  Press(0, kButtonDecide);
  Edit(kOptionColour);
  Press(kDirUp);
  Press(0, kButtonDecide);
  // The script must be queued before the name row is decided, because OptionWindow runs the dialog
  // during that press and the script has to be there to answer it.
  plat::PushDialogScript([](plat::HWND dlg, int) {
    // The range 0 to -1 selects the whole text, so typing replaces the name instead of adding to
    // it.
    plat::SendMessage(plat::GetDlgItem(dlg, IDC_NAME_EDIT), plat::EM_SETSEL, 0, -1);
    plat::TypeText(dlg, IDC_NAME_EDIT, "ABC");
    plat::ClickItem(dlg, IDC_NAME_OK);
  });
  Edit(kOptionRankName);
  EXPECT_EQ(g_OptionData.m_strRankName, "ABC");
  EXPECT_EQ(Scene()->m_nState, kOptionMain);
  EXPECT_FALSE(fs::exists(m_dir.path() / "user_data" / "Option.dat"));  // only at the end
  Edit(kOptionBack);
  EXPECT_EQ(g_SceneMgr.m_nReqScene, kSceneTitle);
  // The change of scene takes some frames. The limit of 40 ends the loop if it does not come, and
  // the check below then reports it.
  for (int i = 0; i < 40 && g_SceneMgr.m_nScene == kSceneOption; ++i) Step();
  ASSERT_EQ(g_SceneMgr.m_nScene, kSceneTitle);
  // Little-endian 32-bit numbers: the version 988, the count 8, then the values 0, 5, 3, 10, 2, 1,
  // 1 and 4. After them come the string count 1, the length 4 with the closing zero, and the name.
  const unsigned char want[] = {0xDC, 0x03, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05,
                                0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x02, 0x00,
                                0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00,
                                0x00, 0x01, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x41, 0x42, 0x43, 0x00};
  // The length is passed along because the data holds zero bytes, where a plain C string would
  // end.
  EXPECT_EQ(testing_support::ReadAll(m_dir.path() / "user_data" / "Option.dat"),
            std::string(reinterpret_cast<const char*>(want), sizeof want));
}

}  // namespace
