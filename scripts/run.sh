#!/usr/bin/env bash
# Builds the game (optimised) and starts it.
# Usage: scripts/run.sh [project folder] [game arguments...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target game
project="${1:-}"
if [ -n "$project" ]; then shift; cd "$project"; fi
exec "$build/game" "$@"
