// The title the replay list gives the replay that playback goes on with after
// a clear or from the pause menu. Its file becomes the current replay file
// name (replay_save.h), which the stage's next set-up reads.
#pragma once

#include <string>

extern std::string g_strPlayReplayTitle;
