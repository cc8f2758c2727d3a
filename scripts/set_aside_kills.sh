#!/usr/bin/env bash
# The kill sweep of the set-aside of a refused player file: the game program
# killed (SIGKILL) the moment a damaged Option.dat gets its set-aside name, N
# times (150 unless given), on this file system and again with link() refused
# as on one without hard links. Prints the kills and how often Option.dat was
# missing afterwards (tests/app/set_aside_kill_test.cpp, which runs 5).
# Usage: scripts/set_aside_kills.sh [N]   (after a build of build/test)
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
cmake --build build/test --target test_app game file_system_shim >/dev/null
SET_ASIDE_KILLS="${1:-150}" build/test/tests/test_app --gtest_filter='SetAsideKill.*'
