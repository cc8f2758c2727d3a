/*
 * Carries a stage from set-up to the change of scene. The constructor fills the state table and
 * makes the object the current stage world; Init loads graphics, resets a new play and sets the
 * attempt up. Begin then fades in, StateReady shows the banners and starts play, and End fades out
 * and hands over to the requested scene. States move on by writing m_nState. Characters, items and
 * surfaces are program-wide, so the destructor has to empty them and give the stage world back to
 * its predecessor.
 */
#include "stage/stage.h"

#include "app/scene/cursor.h"
#include "app/scene/frame_requests.h"
#include "app/scene/scene_mgr.h"
#include "foundation/fatal.h"
#include "foundation/log.h"
#include "foundation/path_scan.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_context.h"
#include "graphics/dd_draw_helpers.h"
#include "graphics/dd_fade.h"
#include "graphics/dd_surface.h"
#include "graphics/err_box.h"
#include "graphics/surface_table.h"
#include "objects/chara/graphic_src.h"
#include "objects/chara/hero.h"
#include "objects/chara/npc.h"
#include "objects/fx/popup.h"
#include "objects/world/stage_lists.h"
#include "platform/core/messages.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "project/stage_globals.h"
#include "project/stage_load.h"
#include "stage/chosen_replay.h"
#include "stage/front_link.h"
#include "stage/play_flags.h"
#include "stage/play_stage_file.h"
#include "stage/replay.h"
#include "stage/stage_graphics.h"

cStageLayout g_PauseMenuLayout = {320, 272, 0, 0};
cStageLayout g_RetryMenuLayout = {320, 272, 0, 0};

namespace {

constexpr int kWordSurface = 52;
constexpr int kBannerFrames = 80;
constexpr int kRankTables = 5;

cStage* g_pLiveStageObj = nullptr;

// A replay that holds the progress its attempt started with is played back
// from that progress as it stands (the lives a death or a retry left, the
// totals of the stages before): a new play's lives and totals are not set.
bool PlaybackKeepsItsProgress() { return IsReplayPlayback() && ChosenReplayHoldsProgress(); }

}  // namespace

cStage* LiveStage() { return g_pLiveStageObj; }

cStage::cStage() {
  // The order is fixed: m_nState is the index into this table, so 1 is StateReady and 2 is
  // StateMain, as Begin and StateReady set them.
  m_vStates.push_back(static_cast<StateFunc>(&cStage::StateBegin));
  m_vStates.push_back(static_cast<StateFunc>(&cStage::StateReady));
  m_vStates.push_back(static_cast<StateFunc>(&cStage::StateMain));
  m_vStates.push_back(static_cast<StateFunc>(&cStage::StatePause));
  m_vStates.push_back(static_cast<StateFunc>(&cStage::StateClear));
  m_vStates.push_back(static_cast<StateFunc>(&cStage::StateRetry));
  m_vStates.push_back(static_cast<StateFunc>(&cStage::StateGameOver));
  m_vStates.push_back(static_cast<StateFunc>(&cStage::StateEnd));
  m_nState = -1;
  m_pCurChara = nullptr;
  m_pCurFlow = nullptr;
  m_pCurVars = nullptr;
  m_pCurCmd = nullptr;
  m_bCloseRequest = 0;
  g_Progress.m_nBgmNow = 0;
  m_pPrevWorld = g_pStageWorld;
  g_pStageWorld = this;
  g_pLiveStageObj = this;
  m_bTestPlay = IsTestPlay() ? 1 : 0;
}

cStage::~cStage() {
  const SurfaceEntryList list = StageSurfaceEntries();
  for (int i = 0; i < list.count; ++i) DDReleaseSurface(&g_Surfaces[list.entries[i]]);
  ReleaseStageGraphics();
  ClearPictures();
  ReleaseFrontSceneSurfaces();
  ClearPopupList();
  ClearMessageImages();
  ClearShots();
  g_Npcs.clear();
  // The index keeps pointers to characters of g_Npcs, which have just been destroyed.
  m_BlockCharas.Forget();
  g_Items.clear();
  g_Heroes.clear();
  for (cCharaPtrList& l : m_vFactionCharas) l.clear();
  // Given up only if still held, so that a stage constructed meanwhile keeps its place.
  if (g_pStageWorld == this) g_pStageWorld = m_pPrevWorld;
  if (g_pLiveStageObj == this) g_pLiveStageObj = nullptr;
}

int cStage::StageFps() const { return g_PlayStage.m_nFps; }

int cStage::FrameRate() const { return g_PlayStage.m_nFps; }

void cStage::Run() {
  // A close that came while a sub-loop ran (a message, a wait, the bonus)
  // ended the sub-loop and left play in whatever state it went on in: the
  // close is asked for again from every state until the window closes.
  if (m_bCloseRequest && !bQuit) {
    plat::PostMessage(hMainWnd, plat::WM_CLOSE, 0, 0);
    return;
  }
  RunStates();
}

void cStage::Init() {
  RedrawScreen();
  m_bNewPlay = 1;
  if (IsStoryMode() && g_Progress.m_bStageByNumber) {
    std::string name;
    if (!MakeStageFileName(name, g_Progress.m_nStageNo, 1) ||
        !LoadStageForPlay(name, 0, &g_SpareStage, &g_CharaDefWork)) {
      ErrBoxF("ステージファイル %s が読み込めません！", ShownPath(name).c_str());
      // Nothing is set up from a stage that did not load.
      FatalQuit();
      return;
    }
    // A story stage reached by number continues the play: ResetPlay is skipped below, so score and
    // lives carry over.
    m_bNewPlay = 0;
  }
  m_vRankPlace.resize(kRankTables, 0);
  m_vRankScore.resize(kRankTables, 0);
  SelectStageSurfaces();
  AssignBackgrounds();
  // Coming from another stage, only the background entries are loaded and no play is reset, and
  // SetupStage is told to restore the stage data.
  const bool again = g_SceneMgr.m_nPrevScene == kSceneStage;
  if (!again) {
    if (!LoadSurfaceEntries(g_Surfaces, StageSurfaceEntries())) {
      FatalQuit();
      return;
    }
    BuildShotSheets();
    LoadSpecialBitmaps();
    LoadSwordGraphics();
    LoadEffectGraphics();
    if (m_bNewPlay) {
      ResetPlay();
      // Comes after ResetPlay, which refills the lives and would undo it. A playback that holds
      // its own progress already has the lives its attempt began with.
      if (!PlaybackKeepsItsProgress()) LoseLife();
    }
  } else if (!LoadSurfaceEntries(g_Surfaces, BackgroundSurfaceEntries())) {
    FatalQuit();
    return;
  }
  SetupStage(again ? 1 : 0, 1);
  // The cursor is left as a reset leaves it.
  g_Cursor.Reset();
  m_nPhase = 0;
}

void cStage::ResetPlay() {
  cSaveData& p = g_Progress;
  // Puts the chosen variation into the stage variables: with 1, 5 and 30 as the three values,
  // variable 5 becomes 30. A first value of 0 means there is nothing to set.
  if (!IsReplayPlayback() && p.m_nVariation1 != 0) p.m_vVars.At(p.m_nVariation2) = p.m_nVariation3;
  if (!PlaybackKeepsItsProgress()) {
    p.m_nScore = 0;
    p.m_nLives = p.m_nStartLives;
    p.m_nTotalScore = 0;
    p.m_nResult1 = p.m_nResult2 = p.m_nResult3 = p.m_nResult4 = 0;
    p.m_bNextPos = 0;
  }
  m_ScrollX.m_dPos = m_ScrollY.m_dPos = 0;
  m_nPhase = 0;
  m_nReadyCount = m_nSecondCount = 0;
  m_bButtonsHeld = 0;
  m_nStageTime = 0;
  m_bRegistered = 0;
  ClearPopupList();
  ClearMessageImages();
  if (!IsReplayPlayback()) {
    g_ReplayCurrent.Clear();
    g_ReplayPrevious.Clear();
  }
  if (IsTestPlay()) p.m_nStageNo = 1;
  if (g_SceneMgr.m_nRankMode)
    StageLoadRankings(g_SceneMgr.m_nPlayKind, p.m_strStage, p.m_nVariation1, p.m_nVariation2, p.m_nVariation3);
}

void cStage::AssignBackgrounds() {
  for (int i = 0; i < kBackgroundSurfaces; ++i) {
    cBmpDesc& desc = g_BmpTable[kFirstBackgroundSurface + i];
    // Emptied first, so a slot this stage does not use cannot keep the file name of an earlier
    // stage.
    desc.m_szFileName[0] = 0;
    if (i >= g_PlayStage.m_vBackLayers.Count()) continue;
    const cStageSubRec& layer = g_PlayStage.m_vBackLayers[i];
    if (layer.m_bFill || layer.m_strFile.empty()) continue;
    std::snprintf(desc.m_szFileName, sizeof desc.m_szFileName, "%s", layer.m_strFile.c_str());
    desc.m_nWidth = kViewWidth;
    desc.m_nHeight = kViewHeight;
  }
}

void cStage::Begin() {
  Draw(0, 1, 0, 1);
  // Each frame of the fade draws the stage with its animations held; the state moves on only once
  // the fade reports its end.
  if (DDFadeIn(DisplayPalette, 0, 255, 0, 0, 0, g_SceneMgr.m_nFadeStep, BasePalette, 0)) m_nState = 1;
}

void cStage::StateReady() {
  Draw(0, 1, 0, 1);
  DDSURFACEDATA* word = &g_Surfaces[kWordSurface];
  if (!(IsTestPlay() && IsEditorStart())) {
    if (IsReplayPlayback()) {
      if (++m_nReadyCount < kBannerFrames) {
        DDBlt(&BackBuffer, 256, 224, 128, 32, word, 0, 32, 1);
        return;
      }
    } else {
      // The outer test stops the first counter at 80 while the second banner runs. With both
      // banners on and both counters at 0, the first shows in frames 1 to 79, the second in frames
      // 80 to 158, and frame 159 goes on to play.
      if (g_PlayStage.m_bStageBanner && m_nReadyCount < kBannerFrames) {
        if (++m_nReadyCount < kBannerFrames) {
          DDBlt(&BackBuffer, 256, 224, 128, 32, word, 0, 0, 1);
          DDDrawNumber(&BackBuffer, 384, 224, 32, 32, word, 0, 128, 1, g_Progress.m_nStageNo, 1, 0);
          return;
        }
      }
      if (g_PlayStage.m_bStartBanner && m_nSecondCount < kBannerFrames) {
        if (++m_nSecondCount < kBannerFrames) {
          DDBlt(&BackBuffer, 280, 224, 80, 32, word, 160, 0, 1);
          return;
        }
      }
    }
  }
  if (cChara* hero = Hero()) hero->SetAnimeSet(hero->m_bFlying ? 2 : 0, 1);
  m_nReadyCount = 0;
  m_nPhase = 0;
  m_nState = 2;
}

void cStage::End() {
  if (!DDFadeOut(DisplayPalette, 0, 255, 0, 0, 0, g_SceneMgr.m_nFadeStep, BasePalette, 0)) return;
  DDFillSurface(&BackBuffer, 16);
  if (IsFreeStagePlay()) g_SceneMgr.m_nReqScene = kSceneTitle;
  if ((g_SceneMgr.m_nGameMode == 3 && g_Progress.m_bChallengeStart == 0) || IsTestPlay()) {
    g_Progress.m_bChallengeStart = 0;
    // A copy, because a pointer into g_PlayStage would not survive a load that rewrites it.
    const std::string path = g_PlayStage.m_strPath;
    if (!PlayStageFile(path.c_str(), 0)) FatalQuit();
  } else if (IsStoryMode()) {
    g_Progress.m_bStageByNumber = 0;
  }
  g_SceneMgr.m_nTargetFps = 60;
  // m_nReqScene is read only now because the steps above may have changed it; m_nPrevScene is what
  // the next Init compares.
  g_SceneMgr.m_nScene = g_SceneMgr.m_nReqScene;
  g_SceneMgr.m_nPrevScene = kSceneStage;
  m_nState = -1;
}

// Index, links, rides and faction entries are cleared while the character still exists; after the
// erase they would point at freed memory. The iterator passed in is dead afterwards, so a caller
// must go on with the returned one.
cList<cNpc>::iterator cStage::EraseNpc(cList<cNpc>::iterator it) {
  cNpc& c = *it;
  m_BlockCharas.Forget();
  c.UnlinkAll();
  // Whoever rode it stands on nothing now (the ride is otherwise only ended
  // by a block-character contact test, which a rider may never reach).
  for (cHero& h : g_Heroes)
    if (h.m_pRide == &c) h.m_pRide = nullptr;
  for (cNpc& o : g_Npcs)
    if (o.m_pRide == &c) o.m_pRide = nullptr;
  // Whichever faction list holds it: the lists are filled by the group the
  // character had when placed.
  for (cCharaPtrList& l : m_vFactionCharas) l.remove(&c);
  return g_Npcs.erase(it);
}
