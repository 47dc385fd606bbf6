#!/usr/bin/env bash
# Every level raced headless with each autoplay at seed 1, one JSON line each, in a fixed order.
# Diff two outputs to see whether a change moved any race.
set -euo pipefail
build=${1:-build}
jobs=${2:-$(nproc)}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for level in $(seq 1 30); do
  for autoplay in perfect wrong idle; do
    echo "$level $autoplay"
  done
done | xargs -P "$jobs" -n 2 sh -c '
  dir="$1/$2-$3"; mkdir -p "$dir"
  "$0/racer" --headless --race "$2" --autoplay "$3" --seed 1 --data-dir "$dir" >"$dir/line" 2>/dev/null || true
  printf "%02d %s %s\n" "$2" "$3" "$(tail -1 "$dir/line")"' "$build" "$scratch"  | sort
