#!/usr/bin/env bash
# Plays the game. There is no window yet, so both with and without a display this is a headless race
# played by the autopilot; the windowed game takes over here once the renderer lands.
set -euo pipefail
build=${1:-build}
level=${RACER_LEVEL:-1}
exec "$build/racer" --headless --race "$level" --autoplay perfect
