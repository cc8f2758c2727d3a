// The whole program headless as a player meets it: the drawing-mode dialog of a
// fresh demo, music of every scene kind at the player's volume, the player's
// gamepad option, the flow loaders' switches, the report's display part and
// the sounds without a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/boot/boot_data.h"
#include "app/input/key_config.h"
#include "app/input/key_states.h"
#include "app/main_wnd/main_wnd.h"
#include "app/program/program_objects.h"
#include "app/program/program_state.h"
#include "app/scene/scene_mgr.h"
#include "app/startup/win_main.h"
#include "database/cmd_kinds.h"
#include "database/palette.h"
#include "foundation/fatal.h"
#include "foundation/question_box.h"
#include "graphics/err_box.h"
#include "platform/audio/audio.h"
#include "platform/core/messages.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/dialog_actions.h"
#include "platform/dialog/dialog_backend.h"
#include "platform/input/joystick_scripted.h"
#include "platform/video/message_box.h"
#include "platform/video/presenter.h"
#include "support/temp_dir.h"
#include "support/whole_program.h"
#include "tools/builder/demo/demo_game.h"
#include "tools/builder/project/flow_builder.h"
#include "tools/builder/project/project_builder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;

std::vector<std::string>& g_boxes = testing_support::g_shownBoxes;
int g_frames = 0;
// What the title scene of a test does on each frame (on the game thread).
std::function<void(int frame)> g_onFrame;
int g_escapeFrame = 3;

class cScriptedTitle : public cScene {
 public:
  void Run() override {
    ++g_frames;
    if (g_onFrame) g_onFrame(g_frames);
    if (g_frames == g_escapeFrame) plat::PostMessage(hMainWnd, plat::WM_KEYDOWN, 0x1B, 0);
  }
};
cScene* MakeScriptedTitle(iStageLink**) { return new cScriptedTitle; }

std::string Le32(int v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = char((unsigned(v) >> (8 * i)) & 0xFF);
  return s;
}

class StartupPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    testing_support::StartRecordingBoxes();
    testing_support::g_questionAnswer = true;  // yes: data is made from default
    g_frames = 0;
    g_onFrame = nullptr;
    g_escapeFrame = 3;
    plat::UseScriptedDialogs();
    plat::ClearDialogScripts();
    plat::TakeUnansweredDialogs();
    SetSceneFactory(kSceneTitle, MakeScriptedTitle);
  }
  void TearDown() override {
    EXPECT_EQ(plat::PendingDialogScripts(), 0);
    EXPECT_EQ(plat::TakeUnansweredDialogs(), 0);
    g_onFrame = nullptr;
    SetSceneFactory(kSceneTitle, nullptr);
    plat::SetJoystickBackend(nullptr);
    testing_support::StopRecordingBoxes();
  }
  // A small project with the demo's media; the drawing mode chosen before
  // unless asked to leave Boot.dat out.
  static void WriteProject(builder::cProjectBuilder& p, bool bootData = true) {
    p.System().m_strTitle = "Player Test";
    p.Write(fs::current_path(), "data");
    builder::WriteDemoMedia(fs::current_path());
    if (bootData) testing_support::WriteNoAskBootData();
  }
  static int Run(std::vector<const char*> args = {}) {
    g_frames = 0;
    return testing_support::RunHeadless(args);
  }
  static bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
  // Boot.dat as written by hand: version 988, two blocks, no strings.
  static std::string BootBytes(int drawMode, int noAsk) {
    return Le32(988) + Le32(2) + Le32(drawMode) + Le32(noAsk) + Le32(0);
  }
  testing_support::TempDir dir_;
};

// The demo as scripts/run.sh writes and starts it: no data\ (made from
// default\ after asking), no Boot.dat, "Direct3D" at its default 2. The
// drawing-mode dialog asks, placed on the main window; Start saves the choice
// and the game goes on. The report has its display part and no line for the
// sounds without a file.
TEST_F(StartupPlayerTest, FreshDemoAsksForTheDrawingModeAndGoesOnAfterStart) {
  builder::WriteDemoGame(fs::current_path());
  ASSERT_FALSE(fs::exists("user_data/Boot.dat"));
  std::string caption;
  int d3dShown = -1, noAskShown = -1;
  plat::RECT placed{};
  plat::POINT owner{};
  plat::PushDialogScript([&](plat::HWND dlg, int) {
    caption = plat::GetWindowTextString(dlg);
    d3dShown = int(plat::IsDlgButtonChecked(dlg, 1002));
    noAskShown = int(plat::IsDlgButtonChecked(dlg, 1004));
    plat::GetWindowRect(dlg, &placed);
    owner = g_MainWnd.m_ptLast;
    plat::ClickItem(dlg, 1000);
  });
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(fs::exists("data/System.dat"));
  EXPECT_EQ(caption, "Demo Quest");
  EXPECT_EQ(d3dShown, 1);
  EXPECT_EQ(noAskShown, 0);
  EXPECT_EQ(placed.left, owner.x + 133);
  EXPECT_EQ(placed.top, owner.y + 104);
  EXPECT_GE(g_frames, 3);
  EXPECT_EQ(ReadAll("user_data/Boot.dat"), BootBytes(1, 0));

  const std::string report = ReadAll("Report_Game.txt");
  EXPECT_FALSE(Contains(report, "Startup:")) << report;
  EXPECT_FALSE(Contains(report, " の読み込みに失敗しました！")) << report;
  for (const char* line : {"\r\nDisplay : (", "\r\nSystem Font : ", "\r\nMode : Window\r\n", "\r\nBpp : 32\r\n",
                           "\r\nTextureMem : ", "\r\n---デバイス0\r\n", "\r\nTextureMaxSize : (",
                           "\r\nRE-SU○ RE-TE○ \r\n", "\r\nDE-SU× DE-TE× \r\n"})
    EXPECT_TRUE(Contains(report, line)) << line << "\n" << report;
}

// Cancel ends the start without saving anything; DirectDraw with "do not ask
// again" is saved by Start, and the next start runs DirectDraw without asking.
TEST_F(StartupPlayerTest, DrawingModeCancelEndsTheStartAndAChoiceNotToAskHolds) {
  builder::cProjectBuilder p;
  for (builder::IniLine& line : p.Ini())
    if (line.first == "WindowMode") line.second = "1";  // DirectDraw in a window
  WriteProject(p, false);
  plat::PushDialogScript([](plat::HWND dlg, int) {
    plat::ClickItem(dlg, 1003);
    plat::ClickItem(dlg, 1001);
  });
  EXPECT_EQ(Run(), kExitFailed);  // a start the player cancelled did not start
  EXPECT_EQ(g_frames, 0);
  EXPECT_FALSE(fs::exists("user_data/Boot.dat"));
  EXPECT_FALSE(fs::exists("user_data/Free.dat"));
  EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();

  plat::PushDialogScript([](plat::HWND dlg, int) {
    plat::ClickItem(dlg, 1003);
    plat::ClickItem(dlg, 1004);
    plat::ClickItem(dlg, 1000);
  });
  EXPECT_EQ(Run(), 0);
  EXPECT_GE(g_frames, 3);
  EXPECT_EQ(ReadAll("user_data/Boot.dat"), BootBytes(0, 1));

  EXPECT_EQ(Run(), 0);  // no script: a dialog would go unanswered
  EXPECT_GE(g_frames, 3);
  const std::string report = ReadAll("Report_Game.txt");
  EXPECT_TRUE(Contains(report, "\r\nRR : ")) << report;  // the DirectDraw device
  EXPECT_FALSE(Contains(report, "---デバイス")) << report;
}

// Message 1030 for every scene kind: each music file goes into its own entry of
// the manager's tables at the definition's volume scaled by the player's music
// volume (50 at setting 3 is 37); a kind whose music number is 0 stops the
// music. The player's files are saved afterwards with the program's version.
TEST_F(StartupPlayerTest, MusicOfEverySceneKindAtThePlayersVolume) {
  builder::cProjectBuilder p;
  cBgmDef midi;
  midi.m_strFile = "bgm\\Title.mid";
  midi.m_nVolume = 50;
  p.Database().m_vBgm.push_back(midi);  // music number 2
  cBgmDef ogg;
  ogg.m_strFile = "bgm\\Cave.ogg";
  ogg.m_nVolume = 80;
  p.Database().m_vBgm.push_back(ogg);  // music number 3
  const int numbers[6] = {2, 3, 2, 3, 0, 2};
  for (int kind = 0; kind < 6; ++kind) p.System().m_vSceneMusic.At(kind) = numbers[kind];
  p.Options().m_nBgmVolume = 3;
  WriteProject(p);

  struct Seen {
    std::string oggName, midiName;
    int oggVolume = -1, midiVolume = -1;
  };
  std::vector<Seen> seen;
  g_onFrame = [&](int frame) {
    if (frame != 1) return;
    for (int kind = 0; kind <= 6; ++kind) {
      plat::SendMessage(hMainWnd, 1030, plat::WPARAM(kind), kind == 6 ? 3 : 0);
      seen.push_back({g_BgmOggNames[kind].szFileName, g_BgmMidiNames[kind].szFileName,
                      g_BgmOggNames[kind].nVolume, g_BgmMidiNames[kind].nVolume});
    }
  };
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(seen.size(), 7u);
  for (int kind = 0; kind <= 6; ++kind) {
    SCOPED_TRACE(kind);
    const Seen& s = seen[size_t(kind)];
    const int number = kind == 6 ? 3 : numbers[kind];
    if (number == 2) {
      EXPECT_EQ(s.midiName, "bgm\\Title.mid");
      EXPECT_EQ(s.midiVolume, 37);
    } else if (number == 3) {
      EXPECT_EQ(s.oggName, "bgm\\Cave.ogg");
      EXPECT_EQ(s.oggVolume, 80 * 74 / 100);
    } else {
      // Stopped: the entry keeps its default.
      EXPECT_EQ(s.oggName, "bgm\\Replay.ogg");
      EXPECT_EQ(s.midiName, "bgm\\Replay.mid");
      EXPECT_EQ(s.midiVolume, 100);
    }
  }
  for (const char* file : {"user_data/Replay.dat", "user_data/Free.dat"})
    EXPECT_EQ(ReadAll(file).substr(0, 4), Le32(988)) << file;
}

// Joysticks are looked for on every frame by default (Option.dat missing), and
// once only when the player's gamepad option is off: a pad pulled out and
// plugged in again is found again only in the first case.
TEST_F(StartupPlayerTest, GamepadOptionDecidesWhetherAReplugFindsThePad) {
  for (int option : {-1, 1, 0}) {
    SCOPED_TRACE(option);
    testing_support::TempDir caseDir;
    caseDir.ChangeInto();
    builder::cProjectBuilder p;
    if (option >= 0) p.Options().m_bJoystick = option;
    WriteProject(p);
    auto pads = std::make_shared<plat::ScriptedJoysticks>();
    pads->Plug(0);
    plat::SetJoystickBackend(pads);
    ResetPollInput();
    ResetJoystickDetection();
    int presentBefore = -1, presentAfter = -1;
    g_escapeFrame = 8;
    g_onFrame = [&](int frame) {
      if (frame == 3) {
        presentBefore = g_KeyStates.At(0).m_bJoyPresent;
        pads->Unplug(0);
      }
      if (frame == 4) pads->Plug(0);
      if (frame == 8) presentAfter = g_KeyStates.At(0).m_bJoyPresent;
    };
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(presentBefore, 1);
    EXPECT_EQ(presentAfter, option == 0 ? 0 : 1);
    plat::SetJoystickBackend(nullptr);
  }
}

// A character of the common palette with a flow kept for test play only and a
// flow summoning common-palette character 99: the test-play
// flow stays under "-editor" or with the project's keep switch and goes
// otherwise; the summoned index is corrected to 1 in every start.
TEST_F(StartupPlayerTest, FlowLoadersKnowTheEditorStartTheKeepSwitchAndThePaletteSizes) {
  struct Case {
    bool editor;
    int keepSwitch;
    size_t flows;
  } cases[] = {{false, 0, 1}, {true, 0, 2}, {false, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "editor " << c.editor << " keep " << c.keepSwitch);
    testing_support::TempDir caseDir;
    caseDir.ChangeInto();
    builder::cProjectBuilder p;
    p.System().m_nDefLoadOption = c.keepSwitch;
    cCharaDef chara = builder::EnemyDef("Summoner", 1, 10, 100);
    chara.m_vFlow.clear();
    cFlow testOnly = builder::MakeFlow(builder::kOnAlways, {builder::Wait(5)});
    testOnly.m_cTestPlayOnly = 1;
    cFlowCmd summon;
    summon.m_cKind = CMD_SUMMON_CHARA;
    MakeEdShot(summon.m_spShot);
    summon.m_spShot->m_cSummonPalette = 0;
    summon.m_spShot->m_sSummon = 99;
    chara.m_vFlow.push_back(testOnly);
    chara.m_vFlow.push_back(builder::MakeFlow(builder::kOnAlways, {summon}));
    p.CommonPalette().m_vChara.push_back(chara);
    const int index = p.CommonPalette().m_vChara.Count() - 1;
    WriteProject(p);
    EXPECT_EQ(Run(c.editor ? std::vector<const char*>{"-editor"} : std::vector<const char*>{}), 0);
    EXPECT_GE(g_frames, 3);
    ASSERT_GT(g_CommonPalette.m_vChara.Count(), index);
    const cCharaDef& loaded = g_CommonPalette.m_vChara.At(index);
    ASSERT_EQ(loaded.m_vFlow.size(), c.flows);
    const cFlow& summoning = loaded.m_vFlow.back();
    ASSERT_EQ(summoning.m_vCmd.size(), 1u);
    ASSERT_TRUE(summoning.m_vCmd[0].m_spShot);
    EXPECT_EQ(summoning.m_vCmd[0].m_spShot->m_sSummon, 1);
  }
}

}  // namespace
