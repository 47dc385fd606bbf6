#!/usr/bin/env bash
# `make web`: the game built with emcc into OUT (build-web): index.html, racer.js, racer.wasm and
# racer.data (the content). Bullet comes from the machine's cache (scripts/web/bullet.sh builds it
# there once); the game's own sources go through ccache when it is installed.
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$(pwd)"
out="${1:-build-web}"
jobs="${2:-2}"
for tool in emcc emcmake node; do
  command -v "$tool" >/dev/null || { echo "web: $tool is missing (scripts/deps.sh web installs it)"; exit 1; }
done
# emcc's JavaScript optimiser needs acorn, which Debian keeps in its own Node.js folder.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
bullet="$(scripts/web/bullet.sh "$jobs")"
launcher=()
if command -v ccache >/dev/null; then
  # Paths under the clone are hashed relative to it, so another clone hits the same entries.
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# The configure's output is shown only when it fails.
mkdir -p "$out"
if ! emcmake cmake -S web -B "$out" -DRACER_BULLET="$bullet" "${launcher[@]}" >"$out/configure.log" 2>&1; then
  cat "$out/configure.log"
  exit 1
fi
cmake --build "$out" -j "$jobs"
for file in racer.wasm racer.data racer.js; do
  printf 'web: %-11s %6d KiB, %6d KiB compressed\n' "$file" $(($(stat -c %s "$out/$file") / 1024)) \
    $(($(gzip -9 -c "$out/$file" | wc -c) / 1024))
done
