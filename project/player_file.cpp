#include "project/player_file.h"

#include "foundation/paths.h"
#include "foundation/player_file_damage.h"
#include "foundation/record.h"
#include "project/project_paths.h"

namespace {

// Set when the challenge file was there but refused at its last load.
int g_bChallengeRefused = 0;

}  // namespace

int LoadPlayerFile(cRecord& record, const std::string& path, int& refused) {
  bNewerFile = 0;  // a file that cannot be opened leaves it as it was
  const int loaded = record.LoadFile(path);
  refused = !loaded && FileExists(path) ? 1 : 0;
  if (refused) TellRefusedPlayerFile(path);
  return loaded;
}

int LoadChallengeFile(cRecord& progress) {
  return LoadPlayerFile(progress, PathTable[PATH_CHALLENGE_DATA], g_bChallengeRefused);
}

int SaveChallengeFile(cRecord& progress) {
  if (g_bChallengeRefused) return 0;
  return progress.SaveFile(PathTable[PATH_CHALLENGE_DATA]);
}
