// A project whose one stage exercises what a replay must reproduce: walkers
// that turn on random choices (a random status operand and rand in a code
// command), a shooter with a random spread, a block character to ride, a
// scoring item, a message with two choices, a timed game wait and the goal.
// Replays are recorded and may be saved in the stage; the player's options
// save every play automatically and advance messages by themselves. The
// replay test and the replay benchmark play it.
#pragma once

#include <filesystem>
#include <string>

namespace builder {

// The stage file is data\stg4\Replay.stg4_000; the hero starts at block (2, 12)
// on a floor along row 13, the goal stands at column 46. The hero shoots while
// X is held; the sign's message writes the value of the answer taken (1 or 2)
// into stage variable 4.
inline constexpr const char* kReplayStageFile = "data\\stg4\\Replay.stg4";
inline constexpr int kReplayChoiceVar = 4;

// Writes the project into the folder, with a Boot.dat that says the drawing
// mode was chosen before (nobody answers the question headless).
void WriteReplayProject(const std::filesystem::path& folder);

// A key script (the headless run mode's form) that plays the stage to its
// clear, taking the second answer of the message and firing a few volleys.
std::string ReplayPlayKeys();

}  // namespace builder
