#!/usr/bin/env bash
# Starts the game from a build folder. With no display, SDL's offscreen driver
# renders real frames through Mesa and screenshots go to a folder we name.
set -euo pipefail
build=${1:-build/relwithdebinfo}
shift || true
exe="$build/src/zintaro"
args=("$@")
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${SDL_VIDEODRIVER:-}" ]]; then
  export SDL_VIDEODRIVER=offscreen
  shots="$build/screenshots"
  mkdir -p "$shots"
  echo "play: no display found; using the offscreen driver."
  echo "play: screenshots go to $shots"
  if [[ ${#args[@]} -eq 0 ]]; then
    args=(--frames 300 --screenshot-dir "$shots")
  fi
fi
exec "$exe" --package "$build/package" "${args[@]}"
