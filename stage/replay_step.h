// The title the replay list gives the replay that playback goes on with after
// a clear or from the pause menu. Its file becomes the current replay file
// name (replay_save.h), which the stage's next set-up reads.
#pragma once

#include <string>

extern std::string g_strPlayReplayTitle;

// How many playbacks have reached their end since the program started: the
// end of the key log, or the death or the clear it ended with. Each goes on
// with the next replay by the player's playback order (the same one again
// where the order or the list leads back to it); a run that plays one
// replay ends with it.
int EndedPlaybacks();
