/*
 * Drives a front-end scene through its state table: the first state fades in, the scene's own
 * states follow, and the last fades out and switches scenes. InitCommon requests the music and
 * loads the bitmaps listed for the scene's kind, and the destructor releases the same bitmaps.
 * RequestScene only notes the wanted kind and jumps to the last state; the switch itself waits in
 * End for the fade to finish.
 */
#include "frontend/front_scene.h"

#include "app/input/key_states.h"
#include "app/scene/cursor.h"
#include "app/scene/frame_requests.h"
#include "foundation/fatal.h"
#include "frontend/scene_surfaces.h"
#include "graphics/dd_blit.h"
#include "graphics/dd_fade.h"
#include "graphics/dd_surface.h"
#include "project/global_records.h"
#include "sound/se/ds_sound.h"

cSceneLayout g_SceneLayouts[kSceneKinds][kSceneLayoutsPerKind] = {
    {{192, 240, 0, 0}, {160, 160, 0, 0}},  // title: menu, save-slot list
    {{0, 260, 0, 0}, {367, 64, 0, 0}},     // world map: question window, ranking panel
};

namespace {

// Indexed by scene kind, so the rows must keep the order of the kind numbers; the last value is
// the mask that Run passes on.
const FrontSceneDesc kDescs[kSceneKinds] = {
    {0, TitleSurfaceEntries, 3},      // title
    {1, WorldMapSurfaceEntries, 15},  // world map
    {1, MenuSurfaceEntries, 3},       // world-map menu
    {2, MenuSurfaceEntries, 15},      // challenge
    {3, MenuSurfaceEntries, 31},      // free play
    {4, MenuSurfaceEntries, 31},      // replay list
    {0, nullptr, 31},                 // the stage has its own frame
    {5, MenuSurfaceEntries, 3},       // options
};

}  // namespace

// A kind out of range gets the first row instead of reading past the table.
const FrontSceneDesc& FrontSceneDescOf(int kind) { return kDescs[kind >= 0 && kind < kSceneKinds ? kind : 0]; }

cFrontScene::cFrontScene(int kind, std::initializer_list<StateFunc> states) : m_nKind(kind) {
  // A scene with one state of its own gets Begin as 0, its state as 1 and End as 2, so EndState
  // returns 2.
  m_vStates.push_back(static_cast<StateFunc>(&cFrontScene::StateBegin));
  for (StateFunc state : states) m_vStates.push_back(state);
  m_vStates.push_back(static_cast<StateFunc>(&cFrontScene::StateEnd));
}

cFrontScene::~cFrontScene() {
  const FrontSceneDesc& desc = FrontSceneDescOf(m_nKind);
  if (desc.Bitmaps) {
    const SurfaceEntryList list = desc.Bitmaps();
    for (int i = 0; i < list.count; ++i) DDReleaseSurface(&g_Surfaces[list.entries[i]]);
  }
  // The map menu is the one kind that leaves the shared scene surfaces in place.
  if (m_nKind != kSceneMapMenu) ReleaseSceneSurfaces();
}

void cFrontScene::Run() { RunLatched(FrontSceneDescOf(m_nKind).wLatchMask); }

bool cFrontScene::InitCommon() {
  const FrontSceneDesc& desc = FrontSceneDescOf(m_nKind);
  const int slot = desc.nMusicSlot;
  RequestBgm(g_SystemData.m_vSceneMusic.At(slot), g_SystemData.m_vSceneMusicKeep.At(slot), slot, 0);
  if (desc.Bitmaps && !LoadSurfaceEntries(g_Surfaces, desc.Bitmaps())) {
    FatalQuit();
    return false;
  }
  return true;
}

void cFrontScene::RequestScene(int kind) {
  g_SceneMgr.m_nReqScene = kind;
  m_nState = EndState();
}

void cFrontScene::Begin() {
  // In 8-bit colour the panels are rendered again at each step of the fade, before the screen is
  // drawn.
  if (DDSet.nBpp == 8) RenderPanels();
  DrawScreen();
  if (FadeInStep()) m_nState = 1;
}

bool cFrontScene::FadeInStep() {
  return DDFadeIn(DisplayPalette, 0, 255, 0, 0, 0, g_SceneMgr.m_nFadeStep, BasePalette, 0) != 0;
}

void cFrontScene::End() {
  // Nothing below runs until the fade is complete; until then the scene stays in this state.
  if (!DDFadeOut(DisplayPalette, 0, 255, 0, 0, 0, g_SceneMgr.m_nFadeStep, BasePalette, 0)) return;
  DDFillSurface(&BackBuffer, 16);
  // Runs before the cursor is reset, so an override can still read the row the player left it on.
  OnFadedOut();
  if (m_nKind != kSceneMapMenu) g_Cursor.Reset();
  g_SceneMgr.m_nPrevScene = m_nKind;
  g_SceneMgr.m_nScene = g_SceneMgr.m_nReqScene;
  // The state -1 is no index of the state table.
  if (m_nKind == kSceneMapMenu) m_nState = -1;
}

uint16_t PlayerDir() { return g_KeyStates.empty() ? 0 : g_KeyStates.At(0).m_wDir; }
uint16_t PlayerButtons() { return g_KeyStates.empty() ? 0 : g_KeyStates.At(0).m_wButtons; }

void PlayMoveSound(int axes) { DS_PlayOnCursor(PlayerDir(), axes, 0); }
