// The replay that playback goes on with after a clear or from the pause menu:
// its file and the title the replay list gives it. The stage's next set-up of
// a replay playback reads this file while the current key log's loaded flag is
// set.
#pragma once

#include <string>

extern std::string g_strPlayReplayFile;
extern std::string g_strPlayReplayTitle;
