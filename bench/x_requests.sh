#!/usr/bin/env bash
# The X requests the game sends at an idle title: the game started as a
# player starts it (System.ini's Direct3D=1: no drawing-mode question) on an
# X server of its own (Xvfb), on a bare server and under a few window
# managers, left at its title; its connections' requests counted over a span
# after a warm-up (the X RECORD extension, bench/x_requests/count.cpp), and
# the kinds that make most of them.
#
#   bash bench/x_requests.sh [release build folder] [counter] [span seconds]
#
# The build folder (build/release by default) must hold game and
# tools/make_demo; the counter is x_request_count of the benchmarks' build
# (build/bench/bench/x_request_count by default); 5 seconds by default after
# 8 of warm-up. Managers not installed are left out.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/release}" && pwd)"
counter="${2:-$root/build/bench/bench/x_request_count}"
span="${3:-5}"
command -v Xvfb >/dev/null || { echo "needs Xvfb" >&2; exit 2; }
[ -x "$build/game" ] && [ -x "$build/tools/make_demo" ] || { echo "no game or make_demo in $build" >&2; exit 2; }
[ -x "$counter" ] || { echo "no counter at $counter (build the benchmarks)" >&2; exit 2; }

work="$(mktemp -d)"
server=""
manager=""
finish() {
  [ -n "$manager" ] && kill "$manager" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
"$build/tools/make_demo" "$work/play" >/dev/null
cp -r "$work/play/default" "$work/play/data"
sed -i 's/^Direct3D=.*/Direct3D=1/' "$work/play/System.ini"

# Prints the count of one run under the manager (none: a bare server).
count() {
  local wm="$1" display
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
  server=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  display=":$(cat "$work/display")"
  if [ "$wm" != none ]; then
    mkdir -p "$work/home-$wm"
    DISPLAY="$display" HOME="$work/home-$wm" "$wm" >/dev/null 2>&1 &
    manager=$!
    sleep 3  # the manager has taken the screen (the counter counts only what connects later)
  fi
  rm -rf "$work/play/user_data"
  (cd "$work/play" && DISPLAY="$display" SDL_AUDIODRIVER=dummy "$counter" 8 "$span" "$build/game") |
    awk -v wm="$wm" '
      /^requests/ { total = $2 }
      /request [0-9]+:/ { sub(":", "", $2); kinds = kinds sprintf(" %s=%s", $2, $3) }
      END { printf "%-8s %6d requests; by kind:%s\n", wm, total, kinds }'
  [ -n "$manager" ] && kill "$manager" 2>/dev/null || true
  manager=""
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  server=""
}

echo "X requests of the game at its idle title in $span s (kinds by opcode):"
for wm in none openbox twm fvwm3; do
  if [ "$wm" = none ] || command -v "$wm" >/dev/null; then count "$wm"; fi
done
