/*
 * Drives the front end's scenes frame by frame, with a logging window in place of the main one.
 * SetUp puts the globals into a known start, a test writes bitmaps into the temporary folder and
 * calls Step, and TearDown releases scenes before graphics. Sounds, music, close requests and
 * scene switches collect in static members, which the plain callbacks can reach without a harness
 * object; SetUp empties them for the next test.
 */
#include "support/scene_harness.h"

#include "app/input/key_states.h"
#include "app/main_wnd/main_wnd.h"
#include "app/scene/cursor.h"
#include "app/scene/scene_mgr.h"
#include "foundation/fatal.h"
#include "frontend/front_scene.h"
#include "frontend/front_services.h"
#include "frontend/scene_surfaces.h"
#include "graphics/dd_surface.h"
#include "graphics/surface_table.h"
#include "platform/core/messages.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "support/bmp_fixture.h"
#include "support/draw_fixture.h"

namespace testing_support {

std::vector<int> SceneHarness::s_sounds;
std::vector<int> SceneHarness::s_music;
int SceneHarness::s_closes = 0;
std::vector<std::pair<int, int>> SceneHarness::s_switches;

namespace {

plat::LRESULT LogMessages(plat::HWND, plat::UINT message, plat::WPARAM wParam, plat::LPARAM) {
  if (message == WM_SYS_SOUND) SceneHarness::s_sounds.push_back(int(wParam));
  if (message == WM_BGM) SceneHarness::s_music.push_back(int(wParam));
  return 0;
}

bool CountClose(plat::HWND) { return ++SceneHarness::s_closes, true; }

}  // namespace

void SceneHarness::SetUp() {
  StartGraphics(true, g_Surfaces, g_BmpTable, kSurfaceTableSize);
  m_dir.ChangeInto();
  InitSurfaceTable(g_BmpTable);
  SetSurfaceTableAliases(g_Surfaces);
  s_sounds.clear();
  s_music.clear();
  s_switches.clear();
  s_closes = 0;
  m_hWnd = plat::CreateWindowObject(LogMessages);
  hMainWnd = m_hWnd;
  SetCloseRequestHook(CountClose);
  g_SceneMgr = {};
  g_SystemData = cSystemData();
  g_Progress = cSaveData();
  g_Cursor.Reset();
  g_SceneLayouts[kSceneTitle][0] = {192, 240, 0, 0};
  g_KeyStates.At(0) = cKeyState();
  bQuit = 0;
  InstallFrontEndServices();
}

// The scenes go while surfaces and graphics still exist, and hMainWnd is cleared before its window
// is destroyed, so the global never names a dead window.
void SceneHarness::TearDown() {
  g_SceneMgr.DeleteScenes();
  g_SceneMgr = {};
  g_Cursor.Reset();
  for (int k = 0; k < kSceneKinds; ++k) SetSceneFactory(k, nullptr);
  ReleaseSceneSurfaces();
  for (DDSURFACEDATA& sd : g_Surfaces) DDReleaseSurface(&sd);
  SetCloseRequestHook(nullptr);
  hMainWnd = nullptr;
  plat::DestroyWindow(m_hWnd);
  StopGraphics();
  bQuit = 0;
}

void SceneHarness::WriteBitmap(const std::string& name, int w, int h,
                               const std::function<uint32_t(int, int)>& colour) {
  BmpSpec bmp;
  bmp.width = w;
  bmp.height = h;
  bmp.topDown = true;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) bmp.pixels.push_back(colour(x, y));
  std::filesystem::create_directories(m_dir.path() / "bmp");
  WriteAll(m_dir.path() / "bmp" / name, MakeBmp(bmp));
}

void SceneHarness::WriteTitleBitmaps(int gameModeWidth) {
  WriteBitmap("Title.bmp", 640, 480, [](int, int) { return 0x102030u; });
  // One colour for each 32-pixel row: y = 70 falls in row 2 and gives 0x400020.
  WriteBitmap("GameMode.bmp", gameModeWidth, 7 * 32, [](int, int y) { return 0x400000u + uint32_t(y / 32) * 0x10; });
  // One colour for each 16-pixel cell: x = 20, y = 40 is column 1, row 2 and gives 0x008201.
  WriteBitmap("Accessory.bmp", 64, 128,
              [](int x, int y) { return 0x008000u + uint32_t(y / 16) * 0x100 + uint32_t(x / 16); });
  WriteBitmap("Window.bmp", 64, 64, [](int, int) { return 0x304050u; });
}

void SceneHarness::Step(uint16_t dir, uint16_t buttons) {
  cKeyState& keys = g_KeyStates.At(0);
  keys.m_wDir = dir;
  keys.m_wButtons = buttons;
  // Taken ahead of SwitchScene, so that a change made there or in Run is logged. A number set in
  // Run reaches SwitchScene only with the next Step.
  const int before = g_SceneMgr.m_nScene;
  g_SceneMgr.SwitchScene(g_SceneMgr.m_nScene);
  if (cScene* scene = g_SceneMgr.Slot(g_SceneMgr.m_nScene)) scene->Run();
  if (g_SceneMgr.m_nScene != before) s_switches.push_back({before, g_SceneMgr.m_nScene});
}

// A frame runs before the state is looked at: a scene already in the state still steps once, and a
// limit of zero gives false.
bool SceneHarness::StepUntilState(int state, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    Step();
    cScene* scene = Current();
    if (scene && scene->m_nState == state) return true;
  }
  return false;
}

cScene* SceneHarness::Current() { return g_SceneMgr.Slot(g_SceneMgr.m_nScene); }

uint32_t SceneHarness::BackPixel(int x, int y) { return PixelAt(&BackBuffer, x, y); }

}  // namespace testing_support
