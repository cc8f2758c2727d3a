// What the flow model needs of the game objects and the stage play, which sit
// above the database. Each need is a hook that the higher layer sets when it
// starts; until then the wrappers below give a harmless answer (nothing
// matched, no replay playing).
// (The effect set-up is handed in through cEffectStateTable.)
#pragma once

class cChara;
class cFlow;

struct cFlowServices {
  // The key-sequence matcher of a flow with key steps (game objects): 1 when
  // the flow's key steps match the newest key-history entries of the character.
  int (*MatchKeySteps)(const cFlow& flow, cChara& chara) = nullptr;
  // The data version of the replay being played, as the replay code captured it
  // when it loaded the replay file (stage play).
  int (*ReplayDataVersion)() = nullptr;
};

// Set by the higher layers at start; read by the wrappers.
extern cFlowServices g_FlowServices;

int MatchKeySteps(const cFlow& flow, cChara& chara);
// DATA_VERSION when no replay code is attached.
int ReplayDataVersion();
