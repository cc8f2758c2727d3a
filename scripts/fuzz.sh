#!/usr/bin/env bash
# Builds the fuzz programs (clang 14, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each target for a time or a number of inputs.
#
# Usage: scripts/fuzz.sh [-t seconds] [-n inputs] [-j parallel] [target...]
#   -t  seconds per target (default 10); -n  inputs per target instead, or
#   both: whichever comes first
#   -j  targets run at the same time (default 1; each uses one core)
#   no target names: every target (fuzz/CMakeLists.txt lists them)
# Each target starts from its seeds (fuzz/corpus/<target>) and kept findings
# (fuzz/regress/<target>); what it learns stays in build/fuzz/work/<target>.
# A crash, sanitizer report, hang (-timeout) or runaway memory (-rss_limit_mb)
# is written to build/fuzz/findings/<target>/ and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=""
runs=""
jobs=1
while getopts "t:n:j:" opt; do
  case $opt in
    t) seconds=$OPTARG ;;
    n) runs=$OPTARG ;;
    j) jobs=$OPTARG ;;
    *) echo "usage: $0 [-t seconds] [-n inputs] [-j parallel] [target...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
build=build/fuzz
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
# clang only: GCC's coverage is not one libFuzzer takes. -O1 with line tables
# keeps the build short and the reports readable.
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" \
  -DGAME_FUZZ=ON -DGAME_TESTS=OFF >/dev/null
cmake --build "$build" -j"${FUZZ_BUILD_JOBS:-$(nproc)}" --target fuzz_all
if [ $# -eq 0 ]; then
  set -- $(sed -n '/^set(GAME_FUZZ_TARGETS/,/)/p' fuzz/CMakeLists.txt | tr -d '()' | sed 's/set//; s/GAME_FUZZ_TARGETS//')
fi

# Loaders report into files of the current folder: each target runs in its
# own, apart from its corpus (paths are resolved by listing folders, and the
# corpus folder grows to thousands of files).
run_one() {
  local name=$1 root=$PWD
  local work=$root/$build/work/$name findings=$root/$build/findings/$name log=$root/$build/logs/$name.log
  local here=$root/$build/run/$name
  rm -rf "$here"
  mkdir -p "$work" "$findings" "$here" "$(dirname "$log")"
  local limit=()
  [ -n "$runs" ] && limit+=(-runs="$runs")
  [ -n "$seconds" ] && limit+=(-max_total_time="$seconds")
  [ ${#limit[@]} -eq 0 ] && limit=(-max_total_time=10)
  # libFuzzer scans for leaks after every input that allocated more than it
  # freed. The surface target starts another drawing mode on most inputs, and
  # a mode holds other allocations than the last: a scan each time, nine
  # tenths of the run. It is left to the leak check at the process's end.
  local extra=()
  [ "$name" = surface ] && extra+=(-detect_leaks=0)
  local seeds=()
  for dir in fuzz/corpus/$name fuzz/regress/$name; do
    [ -d "$dir" ] && seeds+=("$root/$dir")
  done
  if (cd "$here" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$root/$build/fuzz/fuzz_$name" "${limit[@]}" "${extra[@]}" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=256 \
      -print_final_stats=1 -print_funcs=0 -artifact_prefix="$findings/" "$work" "${seeds[@]}") >"$log" 2>&1; then
    local inputs cov
    inputs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1)
    echo "fuzz: $name ok, ${inputs:-?} inputs, $cov"
  else
    echo "fuzz: $name FOUND something, see $log and $findings" >&2
    return 1
  fi
}

status=0
running=0
for name in "$@"; do
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
