// The back ends the tests run on: the platform's null set, but the real clock
// (many tests run the program's own threads and pace themselves in real time;
// the tests that want the virtual clock switch to it). The test programs' entry
// starts on it; a test that follows others which leave real back ends behind
// (SDL video, a presenter) calls it to start clean.
#pragma once

namespace testing_support {

void UseTestBackends();

}  // namespace testing_support
