#!/usr/bin/env bash
# Plays the game: with a display ($DISPLAY, $WAYLAND_DISPLAY or a video driver in $SDL_VIDEODRIVER)
# the whole game in a window (click the buttons; number keys 1-8 press the vehicle buttons;
# RACER_AUTOPLAY=perfect lets the bot play); without one, the bot plays RACER_LEVELS levels (3)
# headless. Progress is kept in the user's data directory either way.
set -euo pipefail
build=${1:-build}
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${SDL_VIDEODRIVER:-}" ]; then
  if [ -n "${RACER_AUTOPLAY:-}" ]; then
    exec "$build/racer" --autoplay "$RACER_AUTOPLAY"
  fi
  exec "$build/racer"
fi
exec "$build/racer" --headless --autoplay "${RACER_AUTOPLAY:-perfect}" --levels "${RACER_LEVELS:-3}"
