// The whole program started headless on a builder project: it opens on the
// title menu, and the quit entry ends the program without the exit question.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/input/key_script.h"
#include "app/scene/cursor.h"
#include "app/scene/scene_mgr.h"
#include "app/startup/win_main.h"
#include "foundation/fatal.h"
#include "foundation/question_box.h"
#include "frontend/front_services.h"
#include "frontend/scene_surfaces.h"
#include "frontend/title_scene.h"
#include "graphics/err_box.h"
#include "platform/audio/audio.h"
#include "platform/input/keyboard.h"
#include "platform/video/message_box.h"
#include "platform/video/presenter.h"
#include "support/temp_dir.h"
#include "tools/builder/demo/demo_game.h"
#include "tools/builder/project/project_builder.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> g_boxes;
struct Seen {
  int frames = 0;
  int menuFrames = 0;
  int shown = 0;
  int menuWidth = 0;
  int lastRow = -1;
} g_seen;

void RecordError(const char* text) { g_boxes.push_back(text ? text : ""); }
int RecordBox(const char* text, const char*, int) {
  g_boxes.push_back(text ? text : "");
  return plat::IDOK;
}
bool RecordQuestion(plat::HWND, const char* text, const char*) {
  g_boxes.push_back(text ? text : "");
  return false;
}

// The title, watched.
class cScriptedTitle : public cTitleScene {
 public:
  void Run() override {
    ++g_seen.frames;
    cTitleScene::Run();
    if (m_nState != kTitleMenu) return;
    const int frame = g_seen.menuFrames++;
    if (frame == 0) {
      g_seen.shown = m_nShown;
      g_seen.menuWidth = g_SceneSurfaces.empty() ? 0 : g_SceneSurfaces[0].nWidth;
    }
    g_seen.lastRow = g_Cursor.Current().nRow;
    // Never left running whatever happens.
    if (frame == 200) RequestWindowClose(hMainWnd.load());
  }
};
cScene* MakeScriptedTitle(iStageLink**) { return new cScriptedTitle; }

class TitleStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.ChangeInto();
    g_boxes.clear();
    g_seen = Seen{};
    bQuit = 0;
    SetErrorBoxHook(RecordError);
    SetQuestionBoxHook(RecordQuestion);
    plat::SetMessageBoxBackend(RecordBox);
    plat::SetPresenter(std::make_shared<plat::NullPresenter>());
    plat::ReleaseAllKeys();
    g_SceneMgr = {};
    g_Cursor.Reset();
    InstallFrontEndServices();
    SetSceneFactory(kSceneTitle, MakeScriptedTitle);
  }
  void TearDown() override {
    SetKeyScript(nullptr);
    for (int k = 0; k < kSceneKinds; ++k) SetSceneFactory(k, nullptr);
    plat::ReleaseAllKeys();
    plat::AudioClose();
    plat::SetPresenter(nullptr);
    plat::SetMessageBoxBackend(nullptr);
    SetErrorBoxHook(nullptr);
    SetQuestionBoxHook(nullptr);
  }
  testing_support::TempDir dir_;
};

TEST_F(TitleStartTest, OpensOnTheTitleMenuAndItsQuitEntryEndsTheProgram) {
  builder::cProjectBuilder p;
  p.System().m_strTitle = "Title";
  p.System().m_bTitleImage = 0;
  p.Write(fs::current_path());
  builder::WriteDemoMedia(fs::current_path());
  testing_support::WriteAll("System.ini", "Direct3D=1\nWindowMode=1\nBpp=32\nExit\n");
  if (!plat::AudioIsOpen()) plat::AudioOpen(plat::AudioBackend::Null);
  // Once the title has faded in: up to the last entry (quit), then decide.
  cKeyScript keys;
  keys.Press(40, plat::VK_UP);
  // Decide, held to the end: the program may close before a release would come.
  keys.Add(46, 'Z', 1);
  SetKeyScript(&keys);
  const char* args[] = {"game"};
  AppOptions options;
  options.headless = true;
  options.installBoxes = false;
  AppMain(1, args, options);
  EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
  EXPECT_GT(g_seen.menuFrames, 6);
  EXPECT_LT(g_seen.menuFrames, 200);  // closed by the quit entry, not by the safety close
  EXPECT_EQ(g_seen.shown, 7);
  EXPECT_EQ(g_seen.menuWidth, 226);
  EXPECT_EQ(g_seen.lastRow, 6);
  EXPECT_EQ(g_SceneMgr.m_nGameMode, kEntryQuit);
  EXPECT_TRUE(keys.Done());
}

}  // namespace
