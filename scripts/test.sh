#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# them, then runs the tests that start threads under ThreadSanitizer.
# Usage: scripts/test.sh [ctest arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/test
# The compiler cache keys on paths relative to the checkout, so another clone hits it too.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
# Only platform/ includes system headers and the wrapped libraries' headers.
bash scripts/check_includes.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON -DGAME_TESTS=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
# The game and its libraries built optimised with the sanitizers as well: at
# -O2 the compiler inlines more and warns of things a Debug build never shows
# it, and every build type must build with the sanitizers on. Left out when
# ctest arguments pick tests, or with GAME_OPT_SANITIZE_BUILD=0.
if [ $# -eq 0 ] && [ "${GAME_OPT_SANITIZE_BUILD:-1}" != 0 ]; then
  cmake -S . -B build/relsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_SANITIZE=ON -DGAME_TESTS=OFF >/dev/null
  cmake --build build/relsan -j"$(nproc)" --target game
fi
# The sanitizers' options (leak detection on, the suppressions) are set on each
# test by tests/CMakeLists.txt.
# Tests run headless; the few that open a real window get a virtual X display.
# The tests come and go as its clients: without -noreset the server resets
# whenever its last client leaves and refuses the connections made meanwhile.
display() {
  if command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"
  else
    "$@"
  fi
}
cd "$build"
# Each test runs once: a test that fails now and then is a fault to mend, not
# to run again. The tests wait on the virtual clock or on the event they
# watch, with waits of wall time only as a generous limit for a loaded machine.
display ctest --output-on-failure -j"$(nproc)" "$@"
cd - >/dev/null

# Then the tests that start threads under ThreadSanitizer, in a build of their
# own (the two sanitizers cannot share a program): the thread wrapper and the
# platform core, the main window's program messages, the frame step, whole
# programs with their game thread, the stage's pause thread and loading on the
# loader thread, the X error traps of two threads. Left out when ctest arguments
# pick tests, or with GAME_TSAN_TESTS=0.
if [ $# -eq 0 ] && [ "${GAME_TSAN_TESTS:-1}" != 0 ]; then
  tsan=build/tsan
  threaded='^(Threads|ThreadExit|CloseRequest|Clocks/CoreTest|VirtualClock|RealClock|MainWndTest|SceneMgrTest'
  threaded+='|FramePacingTest|FrameRequests|InstanceTest|InstanceCloseRequest|StartupTest|SafeStart|DisplayLost'
  threaded+='|StartupWindowTest|MidiSynthLoading|SdlAudio|FontFacePreparationTest|PauseThreadTest|StagePauseProgramTest|StageLoadPump|StageLoadTest'
  threaded+='|EndedPlaybacksTest|XErrors)\.'
  cmake -S . -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGAME_TSAN=ON -DGAME_TESTS=ON >/dev/null
  cmake --build "$tsan" -j"$(nproc)" --target test_foundation test_platform test_app test_stage test_project
  cd "$tsan"
  display ctest --output-on-failure -j"$(nproc)" -R "$threaded"
fi
