#!/usr/bin/env bash
# Starts the game from a build folder: scripts/play.sh [BUILD_DIR] [game options...]
# With no display, SDL's offscreen driver renders real frames through Mesa;
# unless --frames or --script is given the run then plays
# scripts/play-walkthrough.txt (the title, level select, levels 1 and 2 to
# their end panels, the coin shop) with the rules seeded and a fresh data
# folder, so that it plays the same boards every time, and its screenshots go
# to a folder that is named here.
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
      echo "play: playing scripts/play-walkthrough.txt: the title, level select, levels 1 and 2 to their end"
      # The same boards every run, from a new player's purse and progress.
      has --seed || args+=(--seed 1)
      if ! has --data-dir; then
        data="$build/play-data"
        rm -rf "$data"
        mkdir -p "$data"
        args+=(--data-dir "$data")
      fi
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
