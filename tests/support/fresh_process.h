// Tests of process-wide state that is made once (the synthesizer, the soundfont
// preparation) need a process where nothing ran before them. ctest runs every
// test in a process of its own; run as one program, such a test runs itself
// again in a fresh copy of the program and takes that copy's result.
#pragma once

namespace testing_support {

// True when the current test ran in a fresh copy (its result is reported
// already): the caller returns. False: this process is fresh, go on here.
bool RanInFreshProcess();

}  // namespace testing_support
