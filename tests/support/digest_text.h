// Reading the readable digest (`-digest-text`) of a run: its lines, the frames
// of play among them and the attempts those frames make up, so that a play and
// its replay can be compared.
#pragma once

#include <string>
#include <vector>

#include "support/text_parts.h"

namespace testing_support {

// The lines of the frames of play (state main), each up to its " state=": the
// play-frame number and the play's fields. A playback's banners and waits take
// other frames than the play's, and its other lines differ with them.
std::vector<std::string> PlayFrames(const std::vector<std::string>& lines);

// The frames of play grouped by attempt: a new attempt starts where the
// play-frame number does not go on (the stage was set up again).
std::vector<std::vector<std::string>> PlayAttempts(const std::vector<std::string>& lines);

// The stage's states one after another as the readable digest gives them,
// each with the lives it showed ("main 2", "retry 1"): a run of lines in one
// state with the same lives is one entry.
std::vector<std::string> StatesWithLives(const std::string& digest);

}  // namespace testing_support
