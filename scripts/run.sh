#!/usr/bin/env bash
# Builds the game (optimised), writes the bundled demo game into build/play and
# starts the game there. With a project folder, starts the game in that folder
# instead (no demo is written).
# Usage: scripts/run.sh [project folder] [game arguments...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target game make_demo
project="${1:-}"
if [ -n "$project" ]; then
  shift
else
  project="$root/build/play"
  "$build/tools/make_demo" "$project"
fi
cd "$project"
exec "$build/game" "$@"
