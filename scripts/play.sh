#!/usr/bin/env bash
# Plays the game: with a display ($DISPLAY, $WAYLAND_DISPLAY or a video driver in $SDL_VIDEODRIVER) a
# race in a window (number keys 1-8 change the vehicle, RACER_AUTOPLAY=perfect lets the autopilot
# drive); without one a headless race played by the autopilot.
set -euo pipefail
build=${1:-build}
level=${RACER_LEVEL:-1}
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${SDL_VIDEODRIVER:-}" ]; then
  if [ -n "${RACER_AUTOPLAY:-}" ]; then
    exec "$build/racer" --race "$level" --autoplay "$RACER_AUTOPLAY"
  fi
  exec "$build/racer" --race "$level"
fi
exec "$build/racer" --headless --race "$level" --autoplay perfect
