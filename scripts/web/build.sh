#!/usr/bin/env bash
# `make web`: the game built with emcc into OUT (build-web): index.html, racer.js, racer.wasm and
# racer.data (the content). Bullet is built from Debian's source package on the first run only.
set -euo pipefail
cd "$(dirname "$0")/../.."
out="${1:-build-web}"
jobs="${2:-2}"
for tool in emcc emcmake node; do
  command -v "$tool" >/dev/null || { echo "web: $tool is missing (scripts/deps.sh web installs it)"; exit 1; }
done
# emcc's JavaScript optimiser needs acorn, which Debian keeps in its own Node.js folder.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
scripts/web/bullet.sh "$out/bullet" "$jobs"
emcmake cmake -S web -B "$out" -DRACER_BULLET="$(realpath "$out")/bullet/install" >/dev/null
cmake --build "$out" -j "$jobs"
for file in racer.wasm racer.data racer.js; do
  printf 'web: %-11s %6d KiB, %6d KiB compressed\n' "$file" $(($(stat -c %s "$out/$file") / 1024)) \
    $(($(gzip -9 -c "$out/$file" | wc -c) / 1024))
done
