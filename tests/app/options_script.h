// The key script of a player who goes into the options and out again (which
// saves Option.dat), then leaves by the title's exit.
#pragma once

namespace testing_support {

inline constexpr char kOptionsAndOutScript[] =
    "wait scene title\n"
    "press UP\n"
    "press UP\n"
    "press Z\n"
    "wait scene options\n"
    "press X\n"
    "wait scene title\n"
    "press DOWN\n"
    "press Z\n";

}  // namespace testing_support
