// The replay test project, written by the project builder (it lives there so
// that the replay benchmark plays the same stage).
#pragma once

#include "tools/builder/demo/replay_stage.h"

namespace replay_test {

using builder::kReplayStageFile;
using builder::WriteReplayProject;

}  // namespace replay_test
