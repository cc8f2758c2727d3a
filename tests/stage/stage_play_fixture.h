// A stage played headless on the virtual clock for the tests of the pause
// thread's sub-loops, score and lives and the next stage: builder stages in a
// temporary project folder, the stage scene entered by its file, presented
// frames counted and keys scripted by frame.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/input/key_script.h"
#include "app/program/program_state.h"
#include "app/scene/scene_mgr.h"
#include "foundation/fatal.h"
#include "foundation/thread.h"
#include "foundation/timer.h"
#include "graphics/dd_present.h"
#include "platform/core/clock.h"
#include "platform/input/keyboard.h"
#include "platform/video/presenter.h"
#include "project/progress_globals.h"
#include "stage/play_stage_file.h"
#include "stage/replay.h"
#include "stage/stage.h"
#include "stage/stage_services.h"
#include "support/scene_harness.h"
#include "tools/builder/demo/demo_game.h"
#include "tools/builder/project/project_builder.h"

class StagePlayTest : public testing_support::SceneHarness {
 protected:
  void SetUp() override {
    plat::UseVirtualClock(10000);
    ResetTimerState();
    SceneHarness::SetUp();
    InstallStageServices();
    builder::WriteDemoMedia(m_dir.path());
    // The user folders start-up makes.
    for (const char* folder : {"story", "challenge"})
      std::filesystem::create_directories(m_dir.path() / "user_data" / folder);
    ResetProgramState();
    InstallFramePacing();
    bAppActive = 1;
    g_ReplayCurrent.Clear();
    g_ReplayPrevious.Clear();
  }
  void TearDown() override {
    SetKeyScript(nullptr);
    plat::ReleaseAllKeys();
    thPause.Exit();
    thList.Exit();
    ResetProgramState();
    g_ReplayCurrent.Clear();
    g_ReplayPrevious.Clear();
    SceneHarness::TearDown();
    SetDDFrameGate(nullptr, nullptr);
    SetFpsControlHooks({});
    plat::UseRealClock();
  }

  // A stage of the size with the hero at (1, 1) and ground along the bottom.
  builder::cStageBuilder& NewStage(const std::string& name, int w = 20, int h = 15) {
    builder::cStageBuilder& s = project_.AddStage(name, w, h);
    const int ground = s.AddBlock(builder::SolidBlock(1));
    s.BlockRow(ground, 0, w - 1, h - 1);
    s.Hero(s.AddChara(builder::HeroDef()), 1, 1);
    s.Data().m_bStageBanner = s.Data().m_bStartBanner = 0;
    return s;
  }
  void Write() { project_.Write(m_dir.path()); }
  // Loads the stage file for play and enters the stage scene in the game
  // mode; the live stage.
  cStage* Enter(const char* path, int gameMode) {
    Write();
    EXPECT_EQ(PlayStageFile(path, 1), 1);
    g_SceneMgr.m_nScene = kSceneStage;
    g_SceneMgr.m_nGameMode = gameMode;
    g_SceneMgr.m_nPrevScene = kSceneTitle;
    Step();
    return LiveStage();
  }
  static int Presented() { return plat::CurrentPresenter()->PresentedCount(); }
  // Presses the key on the n-th frame from now (the frame counter's next
  // value is frame 1), held for two frames.
  void PressOn(int n, int vk) { script_.Press(g_SceneMgr.m_nPresented + uint32_t(n), vk); }
  void UseScript() { SetKeyScript(&script_); }

  builder::cProjectBuilder project_;
  cKeyScript script_;
};
