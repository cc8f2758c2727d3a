#!/usr/bin/env bash
# Peak resident memory of the game in a real window (under Xvfb) with the
# demo's story and its dialogs, measured two ways:
#
# - scripted: `game -script` plays tests/data/story/run1.txt, once stopped
#   before its first dialog opens, once through its dialogs (the replay save,
#   the ranking name) to the end. A scripted window run reads the window back
#   on every pass of a drawn dialog (for its `shot` step): that buffer (the
#   window's size, 4.7 MiB at scale 2) is part of the second figure.
# - played: the game started as a player starts it (the drawing-mode dialog
#   first), keys sent through the X server with xdotool: the new story, the
#   first stage, then F1 and its replay-save dialog; the high-water mark is read
#   in the stage and with the dialog open.
#
#   bash bench/dialog_memory.sh [release build folder] [runs]
#
# The build folder (build/release by default) must hold game and
# tools/make_demo. Each run starts from a fresh play folder; the largest figure
# of the runs is told.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/release}" && pwd)"
runs="${2:-3}"
for tool in xvfb-run xdotool /usr/bin/time; do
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

fresh() {
  rm -rf "$work/play"
  cp -r "$work/demo" "$work/play"
  cp -r "$work/play/default" "$work/play/data"
  mkdir -p "$work/play/user_data"
}

scripted() {  # script -> maximum resident set size, KiB
  fresh
  (cd "$work/play" && xvfb-run -a -s "-screen 0 1280x1024x24" \
    /usr/bin/time -f "maxrss %M" "$build/game" -script "$1" 2>&1 >/dev/null | awk '/^maxrss/ { v = $2 } END { print v }')
}

# Runs inside the X server: plays, prints "stage KiB" and "dialog KiB".
cat > "$work/play.sh" <<'EOF'
#!/usr/bin/env bash
cd "$1"
"$2" >/dev/null 2>&1 &
pid=$!
hwm() { awk '/^VmHWM/ { print $2 }' "/proc/$pid/status"; }
key() { xdotool key --delay 80 "$@"; sleep 0.4; }
sleep 3
key Return; sleep 2          # the drawing mode: start
key z; sleep 0.5; key z      # a new story in the first slot
sleep 3
key Right; sleep 1; key Up   # the first stage's question: yes
key z; sleep 4
echo "stage $(hwm)"
key F1; sleep 2              # the replay-save dialog
echo "dialog $(hwm)"
kill "$pid"; wait "$pid" 2>/dev/null || true
EOF
chmod +x "$work/play.sh"

best() { sort -n | tail -1; }
before=$(for _ in $(seq "$runs"); do scripted "$work/before.txt"; done | best)
whole=$(for _ in $(seq "$runs"); do scripted "$work/whole.txt"; done | best)
played=$(for _ in $(seq "$runs"); do fresh; xvfb-run -a -s "-screen 0 1280x1024x24" "$work/play.sh" "$work/play" "$build/game"; done)
stage=$(echo "$played" | awk '/^stage/ { print $2 }' | best)
dialog=$(echo "$played" | awk '/^dialog/ { print $2 }' | best)

show() { awk -v k="$2" -v what="$1" 'BEGIN { printf "%-44s %7d KiB  %6.1f MiB  %6.1f MB\n", what, k, k / 1024, k * 1.024 / 1000 }'; }
show "scripted: before the first dialog" "$before"
show "scripted: the whole story with its dialogs" "$whole"
show "played: in the first stage" "$stage"
show "played: the replay-save dialog open" "$dialog"
