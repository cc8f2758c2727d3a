// Loaders that take a path: the input is written into the scratch folder
// under the name the program reads, then loaded through the real entry.
#include "database/database.h"
#include "frontend/rankings.h"
#include "fuzz/fuzz_target.h"
#include "objects/fx/chara_effect.h"
#include "objects/fx/screen_effect.h"
#include "project/progress_globals.h"
#include "project/save_data.h"
#include "project/stage_globals.h"
#include "project/stage_load.h"
#include "stage/replay.h"
#include "stage/replay_file.h"

namespace {

// The ten database files in the order LoadDatabase reads them.
const char* const kDatabaseFiles[] = {
    "data/database/AnimeSet.dat",    "data/database/Anime.dat",       "data/database/Bmp_CharaExc.dat",
    "data/database/SwordType.dat",   "data/database/Effect.dat",      "data/database/CharaEffect.dat",
    "data/database/ScrEffect.dat",   "data/database/Picture.dat",     "data/database/Sound.dat",
    "data/database/Bgm.dat",
};
constexpr int kDatabaseFileCount = sizeof kDatabaseFiles / sizeof kDatabaseFiles[0];

// An empty list of the current version: the list keeps its defaults.
const uint8_t kEmptyList[] = {0xDC, 0x03, 0, 0, 0, 0, 0, 0};

// The database file the last input was written into; -1 before the first.
int g_lastChosen = -1;

}  // namespace

void InitDatabase() {
  for (int i = 0; i < kDatabaseFileCount; i++) WriteFuzzFile(kDatabaseFiles[i], kEmptyList, sizeof kEmptyList);
  g_lastChosen = -1;
}

// The first byte chooses which database file the rest is; the other nine are
// empty lists. The derived tables are built from what was loaded.
void FuzzDatabase(const uint8_t* data, size_t size) {
  if (size < 1) return;
  // The empty lists were written by InitDatabase; only the file the last input
  // chose differs from them, and it is put back (the loader writes nothing).
  const int chosen = data[0] % kDatabaseFileCount;
  if (g_lastChosen >= 0 && g_lastChosen != chosen) {
    WriteFuzzFile(kDatabaseFiles[g_lastChosen], kEmptyList, sizeof kEmptyList);
  }
  WriteFuzzFile(kDatabaseFiles[chosen], data + 1, size - 1);
  g_lastChosen = chosen;
  // The effect states read the program's database, as at start-up.
  g_Database.SetDefault();
  if (!g_Database.LoadDatabase()) return;
  g_Database.PrepareDerivedTables(g_CharaEffectTableA, g_CharaEffectTableB, g_ScrEffectTableA, g_ScrEffectTableB);
}

// A stage file loaded for play, with the settings copy and the hero
// definition: the steps of LoadStageForPlay, with the loader thread's
// procedure run on this thread (a thread started and ended for every input
// costs four times the load itself under the sanitizers).
void FuzzStageLoad(const uint8_t* data, size_t size) {
  WriteFuzzFile("data/stg4/Fuzz.stg4", data, size);
  if (!PrepareStageLoad("data\\stg4\\Fuzz.stg4", 0)) return;
  LoadStageThread(nullptr);
  AcceptLoadedStage(&g_SpareStage, &g_CharaDefWork);
}

void RunStageLoadOnLoaderThread(const uint8_t* data, size_t size) {
  WriteFuzzFile("data/stg4/Fuzz.stg4", data, size);
  LoadStageForPlay("data\\stg4\\Fuzz.stg4", 0, &g_SpareStage, &g_CharaDefWork);
}

// A ranking set of a stage of the story mode.
void FuzzRankings(const uint8_t* data, size_t size) {
  std::string path;
  if (!UserFilePath(path, 1, "data\\stg4\\Fuzz.stg4", 0, 0, 0)) return;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  WriteFuzzFile(path, data, size);
  cRankSet set;
  LoadUserFile(set, 1, "data\\stg4\\Fuzz.stg4", 0, 0, 0);
}

// A replay file as the title's replay choice loads it.
void FuzzReplayFile(const uint8_t* data, size_t size) {
  WriteFuzzFile("user_data/rpl4/Fuzz.rpl4_988", data, size);
  cReplay log;
  cSaveData progress;
  LoadReplayFile(log, "user_data\\rpl4\\Fuzz.rpl4_988", g_PlayStage, g_SpareStage, progress);
}

// The player's save data as the slot lists and the two play modes read it:
// the input is the first story slot and the challenge file.
void FuzzSaveFiles(const uint8_t* data, size_t size) {
  WriteFuzzFile("user_data/story/Story01.dat", data, size);
  WriteFuzzFile("user_data/challenge/Challenge.dat", data, size);
  cVector<cSaveSlot> slots;
  slots.resize(1);
  ScanSaveSlots(slots);
  cSaveData story;
  story.LoadSlot(0);
  cSaveData challenge;
  challenge.LoadChallenge();
}
