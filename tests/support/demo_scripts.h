// Pieces of the headless run's key scripts (docs/headless.md) that play the
// demo, for tests that put a play together from them.
#pragma once

namespace testing_support {

// From the title: a new story in the first slot, onto the map and into the
// first stage.
inline constexpr const char* kNewStoryIntoTheFirstStage =
    "press Z\n"
    "wait frames 10\n"
    "press Z\n"
    "wait scene map 900\n"
    "press RIGHT\n"
    "wait frames 30\n"
    "press UP\n"
    "press Z\n"
    "wait scene stage 900\n";

// The first stage from its start to its clear: Right held, the sign's
// question answered with Z, the clear waited for.
inline constexpr const char* kFirstStageToItsClear =
    "wait state 2\n"
    "hold RIGHT\n"
    "wait message\n"
    "press Z 3\n"
    "wait message\n"
    "press Z 3\n"
    "wait state 4 3000\n"
    "release RIGHT\n"
    "wait frames 60\n";

// From a story stage's clear back onto the map.
inline constexpr const char* kClearToTheMap =
    "press Z\n"
    "press Z\n"
    "wait scene map 900\n";

}  // namespace testing_support
