#!/usr/bin/env bash
# Starts the game from a build folder: scripts/play.sh [BUILD_DIR] [game options...]
# With no display, SDL's offscreen driver renders real frames through Mesa;
# unless --frames or --script is given the run then plays
# scripts/play-walkthrough.txt (the title, level select, level 1) and its
# screenshots go to a folder that is named here.
set -euo pipefail
build=${1:-build/relwithdebinfo}
shift || true
exe="$build/zintaro"
args=("$@")
has() {
  local a
  for a in "${args[@]}"; do [[ "$a" == "$1" || "$a" == "$1="* ]] && return 0; done
  return 1
}
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${SDL_VIDEODRIVER:-}" ]]; then
  export SDL_VIDEODRIVER=offscreen
  echo "play: no display found; using SDL's offscreen driver (frames are rendered, nothing is shown)."
  if ! has --headless; then
    if ! has --frames && ! has --script; then
      args+=(--script "$(dirname "$0")/play-walkthrough.txt")
      echo "play: playing scripts/play-walkthrough.txt: the title, level select and level 1"
    fi
    if ! has --screenshot-dir; then
      shots="$build/screenshots"
      mkdir -p "$shots"
      args+=(--screenshot-dir "$shots")
      echo "play: screenshots go to $(cd "$shots" && pwd)"
    fi
  fi
fi
exec "$exe" "${args[@]}"
