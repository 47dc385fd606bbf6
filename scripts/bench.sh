#!/usr/bin/env bash
# Runs every benchmark program built under bench/.
set -euo pipefail
build=${1:-build}
status=0
for src in bench/*.cpp; do
  name=$(basename "$src" .cpp)
  echo "== $name"
  "$build/$name" || status=1
done
exit $status
