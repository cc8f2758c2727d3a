// What the flow model needs of the game objects, the stage play and the scene
// manager, which sit above the database. Each need is a hook that the higher
// layer sets when it starts; until then the wrappers below give a harmless
// answer (nothing resolved, nothing matched, no replay playing).
// (The effect set-up is handed in through cEffectStateTable.)
#pragma once

struct DDSURFACEDATA;
class cChara;
class cFlow;

struct cFlowServices {
  // The key-sequence matcher of a flow with key steps (game objects): 1 when
  // the flow's key steps match the newest key-history entries of the character.
  int (*MatchKeySteps)(const cFlow& flow, cChara& chara) = nullptr;
  // The source surface and the source x and y of a definition's 32x32 graphic
  // cell (game objects); null when there is none.
  DDSURFACEDATA* (*ResolveGraphic)(int useCode, int sheet, int number, int frame, const cChara* chara,
                                   int extraOffset, int* srcX, int* srcY) = nullptr;
  // The data version of the replay being played, as the replay code captured it
  // when it loaded the replay file (stage play).
  int (*ReplayDataVersion)() = nullptr;
  // The game mode kept by the scene manager (4 = replay playback).
  int (*GameMode)() = nullptr;
};

// Set by the higher layers at start; read by the wrappers.
extern cFlowServices g_FlowServices;

// Game mode of the scene manager during replay playback.
inline constexpr int GAME_MODE_REPLAY = 4;

int MatchKeySteps(const cFlow& flow, cChara& chara);
DDSURFACEDATA* ResolveGraphic(int useCode, int sheet, int number, int frame, const cChara* chara,
                              int extraOffset, int* srcX, int* srcY);
// DATA_VERSION when no replay code is attached.
int ReplayDataVersion();
// 0 when no scene manager is attached.
int CurrentGameMode();
