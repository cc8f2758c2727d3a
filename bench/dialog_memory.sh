#!/usr/bin/env bash
# Peak resident memory of the game in a real window (under Xvfb) playing the
# demo's story (tests/data/story/run1.txt): once stopped before its first dialog
# opens, once through its dialogs (the replay save, the ranking name) to the end.
# The difference is what the drawn dialogs cost at their peak.
#
#   bash bench/dialog_memory.sh [release build folder] [runs]
#
# The build folder (build/release by default) must hold game and
# tools/make_demo. Each run starts from a fresh play folder; the largest of the
# runs is told. A scripted window run reads the window back on every dialog
# frame (for its `shot` step): that buffer, 640x480 pixels at the window's
# scale, is part of both figures where a dialog is open.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/release}" && pwd)"
runs="${2:-3}"
for tool in xvfb-run /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }
done
[ -x "$build/game" ] && [ -x "$build/tools/make_demo" ] || { echo "no game or make_demo in $build" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/tools/make_demo" "$work/demo" >/dev/null
story="$root/tests/data/story/run1.txt"
cp "$story" "$work/whole.txt"
# Up to the clear's banner: the first dialog (the replay save on F1) follows.
awk '/^press F1/ { exit } { print }' "$story" > "$work/before.txt"

peak() {  # script -> largest maximum resident set size over the runs, KiB
  local best=0 kib
  for _ in $(seq "$runs"); do
    rm -rf "$work/play"
    cp -r "$work/demo" "$work/play"
    cp -r "$work/play/default" "$work/play/data"
    mkdir -p "$work/play/user_data"
    kib=$(cd "$work/play" && xvfb-run -a -s "-screen 0 1280x1024x24" \
      /usr/bin/time -f "maxrss %M" "$build/game" -script "$1" 2>&1 >/dev/null | awk '/^maxrss/ { v = $2 } END { print v }')
    [ "${kib:-0}" -gt "$best" ] && best=$kib
  done
  echo "$best"
}

before=$(peak "$work/before.txt")
whole=$(peak "$work/whole.txt")
show() { awk -v k="$2" -v what="$1" 'BEGIN { printf "%-28s %7d KiB  %6.1f MiB  %6.1f MB\n", what, k, k / 1024, k * 1.024 / 1000 }'; }
show "before the first dialog" "$before"
show "the whole story" "$whole"
show "the dialogs' share" "$((whole - before))"
