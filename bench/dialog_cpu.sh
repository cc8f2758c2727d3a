#!/usr/bin/env bash
# CPU time of the game in a real window (under Xvfb) while a drawn dialog
# waits for the user, against a player's run, measured from /proc/PID/stat
# (user + system time) over a span of seconds:
#
# - scripted: `game -script` (the virtual clock) walks into the demo's first
#   stage's sign, presses F1 and leaves the replay-save dialog open, no step
#   acting on it;
# - played: the game started as a player starts it (System.ini's Direct3D=1:
#   no drawing-mode question) in the first stage, keys sent with xdotool: in
#   play, and with the replay-save dialog open after F1.
#
#   bash bench/dialog_cpu.sh [release build folder] [seconds]
#
# The build folder (build/release by default) must hold game and
# tools/make_demo; 10 seconds by default.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/release}" && pwd)"
span="${2:-10}"
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }
done
[ -x "$build/game" ] && [ -x "$build/tools/make_demo" ] || { echo "no game or make_demo in $build" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/tools/make_demo" "$work/play" >/dev/null
cp -r "$work/play/default" "$work/play/data"
sed -i 's/^Direct3D=2/Direct3D=1/' "$work/play/System.ini"
cat > "$work/play/wait.txt" <<'EOF'
wait scene stage
wait state 2
hold RIGHT
wait message
press F1
wait dialog 105
wait frames 1000000
EOF

# Runs inside the X server: prints "scripted S", "play S" and "dialog S",
# the CPU seconds of each span.
cat > "$work/measure.sh" <<'EOF'
#!/usr/bin/env bash
cd "$1"
game="$2" span="$3"
ticks=$(getconf CLK_TCK)
cpu() { awk -v t="$ticks" '{ printf "%.2f", ($14 + $15) / t }' "/proc/$1/stat"; }
spent() {  # pid what: the CPU seconds over the span
  local a b
  a=$(cpu "$1"); sleep "$span"; b=$(cpu "$1")
  awk -v a="$a" -v b="$b" -v w="$2" 'BEGIN { printf "%s %.2f\n", w, b - a }'
}
"$game" -script wait.txt -stage 'data\stg4\Stage1.stg4' >/dev/null 2>&1 &
pid=$!
sleep 4  # the dialog is open by then
spent "$pid" scripted
kill "$pid"; wait "$pid" 2>/dev/null || true
rm -rf user_data/rpl4/*
SDL_AUDIODRIVER=dummy "$game" -editor 'data\stg4\Stage1.stg4' >/dev/null 2>&1 &
pid=$!
sleep 4
spent "$pid" play
xdotool keydown F1; sleep 0.1; xdotool keyup F1; sleep 2
spent "$pid" dialog
kill "$pid"; wait "$pid" 2>/dev/null || true
EOF
chmod +x "$work/measure.sh"

xvfb-run -a -s "-screen 0 1280x1024x24" "$work/measure.sh" "$work/play" "$build/game" "$span" |
  awk -v s="$span" '
    $1 == "scripted" { printf "%-52s %5.2f s CPU in %s s\n", "scripted run, waiting in the replay-save dialog", $2, s }
    $1 == "play" { printf "%-52s %5.2f s CPU in %s s\n", "played run, in play", $2, s }
    $1 == "dialog" { printf "%-52s %5.2f s CPU in %s s\n", "played run, waiting in the replay-save dialog", $2, s }'
