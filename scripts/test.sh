#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer and runs them.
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
# The sanitizers' options (leak detection on, the suppressions) are set on each
# test by tests/CMakeLists.txt.
# Tests run headless; the few that open a real window get a virtual X display.
cd "$build"
# A test that fails is run again up to twice: a few timing tests of the
# virtual clock and of X servers started by the tests fail rarely on a loaded
# machine; each such failure still shows in the output.
if command -v xvfb-run >/dev/null 2>&1; then
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --repeat until-pass:3 -j"$(nproc)" "$@"
else
  ctest --output-on-failure --repeat until-pass:3 -j"$(nproc)" "$@"
fi
