#!/usr/bin/env bash
# Plays the game: in a window where a display exists, else a headless autoplayed run.
set -euo pipefail
build=${1:-build}
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/racer"
fi
exec "$build/racer" --headless --autoplay perfect --frames 600
