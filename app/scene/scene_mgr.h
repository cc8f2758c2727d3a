// The scene manager: at most one object per scene kind, the current, requested
// and previous kind, the play settings the scenes share, and the frame step run
// by the game thread once per frame.
#pragma once

#include <cstdint>

#include "app/scene/scene.h"
#include "app/scene/stage_link.h"
#include "app/input/key_state.h"
#include "foundation/containers.h"

enum eSceneKind : int32_t {
  kSceneTitle = 0,
  kSceneWorldMap = 1,
  kSceneMapMenu = 2,
  kSceneChallenge = 3,
  kSceneFreePlay = 4,
  kSceneReplayList = 5,
  kSceneStage = 6,
  kSceneOption = 7,
  kSceneKinds = 8
};

// The game mode (m_nGameMode) during replay playback.
inline constexpr int GAME_MODE_REPLAY = 4;

// Creates the scene of a kind; the scene subsystems register theirs. A kind
// without a factory keeps an empty slot, and an empty slot runs nothing. The
// stage's factory also hands back its link (may stay null).
using SceneFactory = cScene* (*)(iStageLink** stageLink);
void SetSceneFactory(int kind, SceneFactory factory);

class cSceneMgr {
 public:
  // One frame step; 0 only when a lost DirectDraw surface cannot be restored.
  int Frame();
  // Deletes the other scenes and creates the one of that kind when missing.
  void SwitchScene(int kind);
  void DeleteScenes();
  // 0 when lost surfaces cannot be restored.
  int RestoreSurfaces();
  // Shows the back buffer (the frame step and the stage's sub-loops alike),
  // then tells the observer.
  void Present();

  // The object of a kind (null when none).
  cScene* Slot(int kind) const;

  // Slots in the order title, world map, world-map menu, challenge, free play,
  // replay list, options, stage.
  cScene* m_pScenes[kSceneKinds] = {};
  int32_t m_nScene = 0;
  int32_t m_nReqScene = 0;
  int32_t m_nPrevScene = 0;
  int32_t m_nGameMode = 0;
  int32_t m_nPlayKind = 0;
  int32_t m_nChallengeRow = 0, m_nChallengeScroll = 0;
  int32_t m_nRankMode = 0;
  int32_t m_nTargetFps = 60;
  int32_t m_nFadeStep = 10;
  int32_t m_nLastBgm = 0;
  int32_t m_nLastBgmFlag = 0;

  // Frame-step state.
  uint32_t m_nFrameCount = 0;
  // Frames presented so far, by the frame step and the stage's sub-loops alike
  // (never reset: key scripts count by it).
  uint32_t m_nPresented = 0;
  int32_t m_nCurrentFps = 0;
  int32_t m_nWorkTimes[16] = {};
  int32_t m_nWorkIndex = 0;
  int32_t m_nWorkAverage = 0;

 private:
  static int SlotIndex(int kind);
  void ShowFrame();
};

extern cSceneMgr g_SceneMgr;

// Called by the frame step before and after each frame, and after every
// presented frame (the stage's sub-loops too, on their thread) (headless
// runs); an empty member is skipped.
struct FrameObservers {
  void (*Before)() = nullptr;
  void (*After)() = nullptr;
  void (*Presented)() = nullptr;
};
void SetFrameObservers(const FrameObservers& observers);

// DirectDraw: 1 when a frame is shown by copying the back buffer (always in a
// window; full screen when VSync is off or the monitor runs below the target
// rate), 0 when full screen flips. Start-up sets it.
extern int bDDCopyPresent;

// The frame steps, also run by the stage's sub-loops.
void WaitNextFrame();
void PollInput(cVector<cKeyState>& keyStates);
// The next poll counts as the first of a run again.
void ResetPollInput();

// Direct3D presents through DDFlip paced by the frame-rate control with 1 ms
// sleeps (start-up calls this once).
void InstallFramePacing();

// Draws the FPS text; the default draws with the font table (tests replace it).
// plain: "ShowFps" 2 (first font, plain text) or framed (second font, a box).
using FpsTextSink = void (*)(const char* text, int x, int y, int plain);
void SetFpsTextSink(FpsTextSink sink);
