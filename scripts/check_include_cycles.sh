#!/usr/bin/env bash
# Keeps the headers of the tree free of include cycles: a header that, through
# the headers it includes, comes back to itself compiles only in some include
# orders. Follows every quoted include of a header (from the tree's root, else
# beside the header) and prints each cycle found; fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

find . -path './build*' -prune -o -name '*.h' -print | sed 's|^\./||' | sort |
while read -r header; do
  sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p' "$header" |
  while read -r target; do
    if [ -f "$target" ]; then echo "$header $target"
    elif [ -f "$(dirname "$header")/$target" ]; then echo "$header $(dirname "$header")/$target"
    fi
  done
done | awk '
  { edges[$1] = edges[$1] " " $2; nodes[$1] = 1; nodes[$2] = 1 }
  # Depth-first search; state 1 = on the current path, 2 = done.
  function visit(node, path,   n, i, next_) {
    state[node] = 1
    n = split(edges[node], next_, " ")
    for (i = 1; i <= n; ++i) {
      if (state[next_[i]] == 1) { print "include cycle: " path " -> " next_[i]; found = 1 }
      else if (state[next_[i]] == 0) visit(next_[i], path " -> " next_[i])
    }
    state[node] = 2
  }
  END {
    for (node in nodes) if (state[node] == 0) visit(node, node)
    exit found
  }'
