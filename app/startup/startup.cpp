// Start-up: one small step per stage of bringing the runtime up, run in order
// until one fails.
#include "app/startup/startup.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/boot/boot_data.h"
#include "app/program/program_state.h"
#include "app/ini/system_data_keys.h"
#include "app/ini/system_ini.h"
#include "app/input/key_config.h"
#include "app/input/key_states.h"
#include "app/main_wnd/main_wnd.h"
#include "app/dlg/dlg.h"
#include "app/scene/frame_requests.h"
#include "app/scene/hbt_palette.h"
#include "app/scene/scene_mgr.h"
#include "app/startup/screen_mode.h"
#include "app/startup/sound_tables.h"
#include "app/startup/start_links.h"
#include "app/startup/start_state.h"
#include "database/database.h"
#include "database/palette.h"
#include "foundation/log.h"
#include "foundation/path_scan.h"
#include "foundation/paths.h"
#include "foundation/player_file_read.h"
#include "foundation/record_file.h"
#include "foundation/system_report.h"
#include "foundation/timer.h"
#include "graphics/dd_init.h"
#include "graphics/dd_palette.h"
#include "graphics/err_box.h"
#include "graphics/dd_surface.h"
#include "graphics/surface_table.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/files/file.h"
#include "platform/video/display.h"
#include "platform/window/window.h"
#include "project/global_records.h"
#include "app/startup/player_files.h"
#include "foundation/fatal.h"
#include "project/global_tables.h"
#include "project/progress_globals.h"
#include "project/project_folders.h"
#include "project/system_defaults.h"
#include "sound/se/ds_sound.h"

std::string sTestPlayFile;
int bStartFailed = 0;
cFontDesc g_FontDescs[kFontCount];
StartupServices g_StartupServices;

namespace {

constexpr int kDataVersion = 988;

// What the steps hand on to each other.
struct StartContext {
  plat::HWND window = nullptr;
  int showCommand = 0;
  ScreenModeInput modeIn;
  ScreenMode mode;
  int bD3D = 0;
  // What the player did that ended the start (the report tells it in place
  // of a failure); null when a step failed.
  const char* playerStop = nullptr;
};

constexpr const char* kFolders[] = {
    "user_data",  "user_data\\story", "user_data\\challenge", "user_data\\free", "user_data\\rpl4",
    "data",       "data\\database",   "data\\stg4",           "data\\stg4\\old_ver", "data\\work",
    "data\\plt4", "bmp",              "bmp\\back",            "bmp\\chara_sp",  "bmp\\effect",
    "bmp\\picture", "bmp\\sword",     "bmp\\convert",         "bmp\\plt",       "bmp\\hbt",
    "wave",       "bgm"};
static_assert(sizeof(kFolders) / sizeof(kFolders[0]) == 22);

bool StepClockAndVersion(StartContext&) {
  plat::timeBeginPeriod(1);
  plat::srand(plat::timeGetTime());
  nDataVersion = kDataVersion;
  bStripCR = 1;
  ConnectStartupHooks();
  if (g_StartupServices.InitCmdParamTable) g_StartupServices.InitCmdParamTable();
  return true;
}

bool StepFolders(StartContext& c) {
  if (!EnsureDataFolder(c.window)) {
    WriteReportErrF("「data」フォルダの作成に失敗…\n「default」フォルダに問題がある可能性があります。");
    return false;
  }
  for (const char* folder : kFolders) plat::MakeFolder(folder);
  GetElapsed(1);
  return true;
}

bool StepDatabase(StartContext&) {
  if (!g_Database.LoadDatabase()) {
    WriteReportErrF("データベースの読み込みに失敗…");
    return false;
  }
  struct NullTable : cEffectStateTable {
    void Resize(int) override {}
    void Setup(int, int) override {}
  };
  static NullTable none;
  auto& s = g_StartupServices;
  g_Database.PrepareDerivedTables(s.pCharaFx ? *s.pCharaFx : none, s.pCharaFxRev ? *s.pCharaFxRev : none,
                                  s.pScreenFx ? *s.pScreenFx : none, s.pScreenFxRev ? *s.pScreenFxRev : none);
  return true;
}

bool StepSystemData(StartContext&) {
  const char* path = "data\\System.dat";
  if (!g_SystemData.LoadFile(path)) {
    WriteReportErrF("%s の読み込みに失敗…", ShownPath(path).c_str());
    return false;
  }
  UseSystemDataIniKeys(g_SystemData);
  return true;
}

bool StepSystemIni(StartContext&) {
  SetSystemIniDefaults(g_SysIni, SystemIniKeys());
  if (!ReadSystemIni("System.ini", g_SysIni, SystemIniKeys())) {
    WriteReportErrF("System.ini の読み込みに失敗しました！");
    SetSystemIniDefaults(g_SysIni, SystemIniKeys());
  }
  const SysIniReplay& on = g_SysIni.m_Replay[kIniReplayOn];
  if (on.m_bGiven) {
    int enable = on.m_nValue != 0 ? 1 : 0;
    g_SystemData.m_bReplayOn = enable;
    g_SystemData.m_bReplayKeys = enable;
    if (g_SystemData.m_vTitleMenu.Count() > 4) g_SystemData.m_vTitleMenu.At(4).m_nEnable = enable;
  }
  if (g_SystemData.m_bReplayOn) g_SystemData.m_bFileDialogs = 0;
  return true;
}

bool StepDrawingMode(StartContext& c) {
  if (g_SysIni.m_nDirect3D >= 2) {
    LoadPlayerRecord(BootData, kBootDataFile, PlayerFileKind::Boot);
    if (!BootData.m_bNoAsk && !bNoDrawModeQuestion) {
      cDrawModeDlg dialog(IDD_DRAWMODE, &g_MainWnd, 1, &WindowList);
      if (dialog.Ask() != plat::IDOK) {
        if (dialog.CancelledByPlayer()) c.playerStop = "the player cancelled the drawing-mode dialog";
        return false;
      }
    }
    g_SysIni.m_nDirect3D = BootData.m_nDrawMode == 1 ? 1 : 0;
  }
  if (bEditorStart) {
    if (!sTestPlayFile.empty())
      std::snprintf(g_SysIni.m_szFreeStage, kFreeStageSize, "%s", sTestPlayFile.c_str());
    else if (g_SystemData.m_bNoFreeStage)
      g_SysIni.m_szFreeStage[0] = 0;
  }
  c.bD3D = g_SysIni.m_nDirect3D != 0;
  g_SceneMgr.m_nTargetFps = 60;
  g_SceneMgr.m_nFadeStep = 10;
  for (cKeyState& keys : g_KeyStates) keys.SetRepeat(18, 6);
  return true;
}

bool StepScreenMode(StartContext& c) {
  ScreenModeInput& in = c.modeIn;
  in.nDirect3D = c.bD3D;
  in.nWindowMode = g_SysIni.m_nWindowMode;
  in.nVSync = g_SysIni.m_nVSync;
  in.nBpp = g_SysIni.m_nBpp;
  in.nDesktopBpp = plat::GetDisplayInfo().desktopBpp;
  in.nDepthD3D = g_SystemData.m_nScreenDepthD3D;
  in.nDepthDD = g_SystemData.m_nScreenDepthDD;
  in.bTransRgb = g_SystemData.m_nColourMode != 0;
  c.mode = ChooseScreenMode(in);
  g_SysIni.m_nVSync = c.mode.nVSync;
  g_SysIni.m_nBpp = c.mode.nBpp;
  if (const char* refusal = ScreenModeRefusal(c.mode, in)) {
    ErrBoxF("%s", refusal);
    return false;
  }
  return true;
}

// From the main window's top-left corner to its client area's, in the frame
// the window's style gives it.
plat::POINT ClientOffset() {
  plat::RECT window{};
  plat::POINT origin{0, 0};
  plat::GetWindowRect(g_MainWnd.m_hWnd, &window);
  plat::ClientToScreen(g_MainWnd.m_hWnd, &origin);
  return {origin.x - window.left, origin.y - window.top};
}

// The work area of the monitor a client area is on (the one it overlaps
// most, else the nearest): where a stored place comes back, whichever
// monitor the window shows on before it gets there.
plat::RECT WorkAreaAt(int x, int y, int width, int height) {
  plat::MONITORINFO monitor{sizeof(plat::MONITORINFO), {}, {}, 0};
  // A stored size may be any number: the rectangle ends where the coordinates do.
  const auto end = [](int at, int size) { return int(std::clamp<int64_t>(int64_t(at) + size, INT32_MIN, INT32_MAX)); };
  const plat::RECT client{x, y, end(x, width), end(y, height)};
  if (plat::GetMonitorInfo(plat::MonitorFromRect(&client, plat::MONITOR_DEFAULTTONEAREST), &monitor))
    return monitor.rcWork;
  plat::RECT area{0, 0, 640, 480};
  plat::SystemParametersInfo(plat::SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

// The main window's client area at a stored place (its top-left corner on the
// screen) and of the given size, kept on the work area of its monitor (the
// window layer keeps the frame the window manager draws around it on the work
// area too); with keepSize the size stays as given and only the place moves.
void PlaceOnWorkArea(int x, int y, int width, int height, bool keepSize) {
  const plat::RECT area = WorkAreaAt(x, y, width, height);
  const int minW = keepSize ? width : 100, minH = keepSize ? height : 100;
  const ClientPlace p =
      KeepOnWorkArea({x, y, width, height}, area.left, area.top, area.right, area.bottom, minW, minH);
  const plat::POINT offset = ClientOffset();
  g_MainWnd.SetClientRect(p.x - offset.x, p.y - offset.y, p.width, p.height);
}

// Window.dat: the stored place of the client area and its size; "WindowMode" 1
// takes only whole scales of 640x480 that fit the work area (at the stored
// place): a size a few pixels off a step (a window manager's own size) takes
// the nearest step that fits, at the stored place; a step that no longer
// fits, the largest one, centred. "WindowMode" 2 takes the stored size.
// Either is kept on the work area.
void PlaceMainWindow(StartContext& c) {
  if (g_SysIni.m_nWindowMode == 0) return;
  cWndPlacement& place = g_MainWnd.m_Placement;
  if (!LoadPlayerRecord(place, kWindowDatPath, PlayerFileKind::Window)) {
    g_MainWnd.ApplyMaxScale();
  } else if (g_SysIni.m_nWindowMode == 1) {
    const plat::POINT offset = ClientOffset();
    g_MainWnd.Move(place.m_nX - offset.x, place.m_nY - offset.y);
    const bool step = place.m_nWidth % 640 == 0 && place.m_nHeight % 480 == 0;
    int scale = step ? place.m_nWidth / 640 : NearestScale(place.m_nWidth, place.m_nHeight);
    const int largest = LargestScale(WorkAreaAt(place.m_nX, place.m_nY, scale * 640, scale * 480));
    if (!step) scale = std::min(scale, std::max(1, largest));
    const bool fits = scale >= 1 && scale <= largest && (!step || place.m_nHeight == scale * 480);
    // Not through SetScale: it centres the new size on the old one, which here
    // is the first layout's 640x480, and the window would drift on every start.
    if (fits)
      PlaceOnWorkArea(place.m_nX, place.m_nY, scale * 640, scale * 480, true);
    else
      g_MainWnd.ApplyMaxScale();
  } else {
    PlaceOnWorkArea(place.m_nX, place.m_nY, place.m_nWidth, place.m_nHeight, false);
  }
  if (place.m_bMaximized) c.showCommand = plat::SW_SHOWMAXIMIZED;
  // DirectDraw finds the window's client rectangle through its move.
  if (!c.bD3D) plat::SendMessage(c.window, plat::WM_MOVE, 0, 0);
}

bool StepGraphics(StartContext& c) {
  if (c.bD3D && g_SysIni.m_nWindowMode == 2) g_MainWnd.AddStyle(plat::WS_THICKFRAME);
  hMainWnd = c.window;
  plat::SetWindowText(c.window, g_SystemData.m_strTitle.c_str());
  GetElapsed(1);
  if (c.mode.nBpp == 8) g_SysIni.m_nDDVideoStretch = 0;
  InitSurfaceTable(g_BmpTable);
  InstallFramePacing();
  int vsync = g_SysIni.m_nVSync != 0;
  auto init = [&](int d3d) {
    return DDInit(d3d, c.window, 640, 480, c.mode.nBpp, vsync, c.mode.bWindowMode, 1, 60, vsync, g_Surfaces,
                  g_BmpTable, kSurfaceTableSize, 0);
  };
  bool ok = init(c.bD3D);
  if (!ok && c.bD3D) {
    DDEnd();
    c.bD3D = 0;
    g_SysIni.m_nDirect3D = 0;
    plat::ShowWindow(c.window, g_SysIni.m_nWindowMode != 0 ? c.showCommand : plat::SW_SHOWMAXIMIZED);
    ok = init(0);
  }
  if (!ok) {
    WriteLog("DDInit失敗");
    return false;
  }
  if (c.bD3D && lpDTCon) {
    lpDTCon->strErrText =
        "テクスチャの作成に失敗しました！\nビデオカードの性能が十分ではないかもしれません。\nSystem."
        "iniファイルで「Direct3D=0」に変更してDirect3Dを無効にすれば改善される可能性があります。";
    InitGlobalTables();
  }
  PlaceMainWindow(c);
  int show = c.showCommand;
  if (!c.bD3D && g_SysIni.m_nWindowMode == 0) show = plat::SW_SHOWMAXIMIZED;
  plat::ShowWindow(c.window, show);
  ReportDisplayInfo(1);
  WriteLog("DDInit成功");
  return true;
}

bool StepPalette(StartContext& c) {
  if (c.bD3D || lpDDPalette) {
    if (!DDLoadPaletteFromFile(BasePalette, g_BmpTable[0].m_szFileName)) {
      WriteLog("DDLoadPaletteFromFile失敗");
      WriteReportErrF("%s のパレットの読み込みに失敗しました！", ShownPath(g_BmpTable[0].m_szFileName).c_str());
      return false;
    }
    if (!DDSetProjectTransmit(g_BmpTable[0].m_szFileName, g_SystemData.m_nColourMode != 0, g_SystemData.m_byTransR,
                              g_SystemData.m_byTransG, g_SystemData.m_byTransB)) {
      WriteLog("DDSetTransmit失敗");
      WriteReportErrF("%s のパレットの読み込みに失敗しました！", ShownPath(g_BmpTable[0].m_szFileName).c_str());
      return false;
    }
  }
  WriteLog("1");
  return true;
}

bool StepPresentAndLoadingPicture(StartContext& c) {
  if (!c.bD3D) {
    const bool slowMonitor = plat::GetDisplayInfo().refreshRate < g_SceneMgr.m_nTargetFps;
    bDDCopyPresent = c.mode.bWindowMode || g_SysIni.m_nVSync == 0 || slowMonitor ? 1 : 0;
  }
  constexpr int kLoading = 45;
  const cBmpDesc& b = g_BmpTable[kLoading];
  const bool made = DDCheckSurfaceErr(DDCreateSurfaceFromFile(&g_Surfaces[kLoading], b.m_szFileName, b.m_bColorKey,
                                                               DDSet.nBpp, b.m_nDDMemory, b.m_nMemoryType, b.m_bShared,
                                                               b.m_bPalIndexMap, b.m_nMirrorWidth, b.m_nMirrorHeight, 0));
  RedrawScreen();
  if (!LoadSurfaceEntries(g_Surfaces, StartupSurfaceEntries())) return false;
  // The loading picture is decoded once: only one that failed is tried again,
  // and a second failure is refused with its error box.
  return made || LoadSurfaceEntries(g_Surfaces, {&kLoading, 1});
}

bool StepFonts(StartContext& c) {
  InitFontTable(g_FontDescs);
  for (cFontDesc& d : g_FontDescs) {
    std::snprintf(d.face, sizeof d.face, "%s", FontFaceName(g_SystemData.m_nFontFace));
    if (d.cache == 2) d.cache = c.bD3D ? g_SysIni.m_nD3DFontCache : g_SysIni.m_nDDFontCache;
  }
  if (!CreateFontTable(g_Fonts, g_FontDescs, kFontCount)) return false;
  // The project's three font values: the shadow of every font, and of the normal
  // font the letter pictures and the centred glyphs.
  for (int i = 0; i < kFontCount; ++i) {
    g_Fonts[i].SetShadow(g_SystemData.m_nFontOptionB != 0);
    g_Fonts[i].SetLetterPictures(i == 1 && g_SystemData.m_nFontOptionA != 0);
  }
  g_Fonts[1].SetCentring(g_SystemData.m_nFontOptionC != 0);
  if (!CreateNumberImages(g_NumberSurfaces, g_NumberDescs, kFontCount, g_Fonts, g_FontDescs)) return false;
  WriteLog("3");
  return true;
}

bool StepInputAndPlayerFiles(StartContext&) {
  for (cKeyState& keys : g_KeyStates) keys.SetDefaultJoyButtons();
  if (!LoadKeyConfig("user_data\\KeyConfig.dat", g_KeyConfig)) DefaultKeyConfig(g_KeyConfig);
  LoadPlayerSettings();
  ApplyReplayOptionOverrides(g_SysIni, g_SystemData);
  return true;
}

bool StepBlendTable(StartContext&) { return DDSet.nBpp != 8 || LoadHbtPalette(g_OptionData.m_nColour); }

void ReportDsInitFailure() {
  WriteLog("DS_Init失敗！");
  WriteReport("DSInit Err");
}

bool StepSound(StartContext& c) {
  if (!c.mode.bWindowMode) g_SysIni.m_nMidiDirectMusic = 0;
  FillDefaultBgmNames(g_BgmOggNames, g_BgmMidiNames);
  g_BgmPlayer.Init(1, g_BgmOggNames, g_BgmMidiNames, kBgmCount, g_SysIni.m_nMidiDirectMusic);
  // The device opens on its own thread: a failure found after this step is
  // reported from there, when it is found.
  if (!DS_Init(c.window, 22050, 8, 1, ReportDsInitFailure)) ReportDsInitFailure();
  LoadSystemSounds(kDsVolumeTable[PlayerSeVolume()]);
  return true;
}

bool StepWorldAndPalette(StartContext&) { return LoadWorldAndCommonPalette(g_SystemData); }

bool StepDirectStage(StartContext&) {
  char* stage = g_SysIni.m_szFreeStage;
  if (!stage[0]) return true;
  std::string name = stage;
  std::string newest;
  // A file of the name itself, with no numbered version, is played as it is:
  // asked for its numbered versions, the loader would find none and the
  // start would end with nothing told.
  const int numbered = FindLastNumbered(newest, name, "stg4");
  if (numbered) name = newest;
  if (!FileExists(name)) {
    WriteReportLogF("「%s」の読み込みに失敗しました！", ShownPath(name).c_str());
    stage[0] = 0;
    return true;
  }
  if (!g_StartupServices.PlayStageFile) {
    // No stage player is linked in: the game starts at the title.
    WriteReportLogF("「%s」の読み込みに失敗しました！", ShownPath(name).c_str());
    stage[0] = 0;
    return true;
  }
  bDirectStage = 1;
  const bool freeStage = g_SystemData.m_bNoFreeStage != 0 && !bEditorStart;
  bFreeStagePlay = freeStage ? 1 : 0;
  g_SceneMgr.m_nRankMode = freeStage ? 0 : 1;
  if (!g_StartupServices.PlayStageFile(name.c_str(), numbered)) return false;
  g_Progress.m_bChallengeStart = 0;
  g_SceneMgr.m_nScene = kSceneStage;
  g_SceneMgr.m_nGameMode = 3;
  g_SceneMgr.m_nPlayKind = 2;
  g_SceneMgr.m_nPrevScene = 0;
  return true;
}

struct StartupStep {
  const char* name;
  bool (*run)(StartContext&);
};

constexpr StartupStep kSteps[] = {
    {"clock and version", StepClockAndVersion},
    {"folders", StepFolders},
    {"database", StepDatabase},
    {"system data", StepSystemData},
    {"System.ini", StepSystemIni},
    {"drawing mode", StepDrawingMode},
    {"screen mode", StepScreenMode},
    {"graphics", StepGraphics},
    {"palette", StepPalette},
    {"loading picture", StepPresentAndLoadingPicture},
    {"fonts", StepFonts},
    {"input and player files", StepInputAndPlayerFiles},
    {"blend table", StepBlendTable},
    {"sound", StepSound},
    {"world map and common palette", StepWorldAndPalette},
    {"direct stage", StepDirectStage},
};

}  // namespace

bool Startup(plat::HWND window, int showCommand) {
  StartContext context;
  context.window = window;
  context.showCommand = showCommand;
  for (const StartupStep& step : kSteps) {
    if (!step.run(context)) {
      if (context.playerStop) WriteReportF("Startup: %s", context.playerStop);
      else WriteReportF("Startup: %s failed", step.name);
      bStartFailed = 1;
      return false;
    }
    // A fatal error before the main window could take its close request fails the start.
    if (TakePendingCloseRequest() || bQuit) {
      bStartFailed = 1;
      return false;
    }
  }
  return true;
}

void SavePlayerFilesAtClose() {
  if (bStarted && !bQuit && !bStartFailed) SavePlayerSettingsAtExit();
}

void Shutdown() {
  SavePlayerFilesAtClose();
  plat::timeEndPeriod(1);
  ReleasePlayedSounds();
  DS_End();
  g_BgmPlayer.Release();
  g_SceneMgr.DeleteScenes();
  // Each font gives back its faces and glyph caches now, while the graphics
  // layer still exists (and not at exit, after the list of live fonts is gone).
  for (cFont& font : g_Fonts) ResetFont(&font);
  for (DDSURFACEDATA& strip : g_NumberSurfaces) DDReleaseSurface(&strip);
  if (DDSet.nWindowMode) DDTerminate();
  else DDEnd();
  cHook().Remove();
  ShowReportWriteFailure();
}
