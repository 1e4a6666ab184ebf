#!/usr/bin/env bash
# Draws the review pictures of the tutorial's instructions:
#   scripts/tutorial-pictures.sh [BUILD_DIR] [OUT_DIR]
# (defaults build/relwithdebinfo and docs/art/tutorial). Each run plays the
# built game with the real package and a fresh data folder on a GL window
# (SDL's offscreen driver where there is no display), a seeded level and a
# script whose screenshots are taken while an instruction is up; the pictures
# are written as OUT_DIR/instruction-NN.png, NN the instruction's id. The boot
# screen covers the game until about 8.2 s; a scripted run moves on the frame
# clock, so every run draws the very same frames.
set -euo pipefail
build=${1:-build/relwithdebinfo}
out=${2:-docs/art/tutorial}
exe="$build/zintaro"
[[ -x "$exe" ]] || { echo "tutorial-pictures: $exe is not built" >&2; exit 1; }
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${SDL_VIDEODRIVER:-}" ]]; then
  export SDL_VIDEODRIVER=offscreen
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
printf '{"SecureTavrinServerUrl": ""}\n' >"$work/settings.json"

# run NAME LEVEL SEED [game options...] < script: plays LEVEL (from 0) and copies its "instruction-*" shots.
run() {
  local name=$1 level=$2 seed=$3
  shift 3
  cat >"$work/$name.script"
  "$exe" --level "$level" --seed "$seed" --script "$work/$name.script" --data-dir "$work/data-$name" \
    --settings "$work/settings.json" --events "$work/$name.jsonl" --screenshot-dir "$work/shots-$name" "$@" \
    >"$work/$name.log" 2>&1 || { echo "tutorial-pictures: run $name failed (log: $work/$name.log)" >&2; cat "$work/$name.log" >&2; exit 1; }
  local shot
  for shot in "$work/shots-$name"/instruction-*.png; do
    cp "$shot" "$out/$(basename "$shot" .png)$suffix.png"
    echo "tutorial-pictures: $out/$(basename "$shot" .png)$suffix.png"
  done
}

suffix=""
# Level 1 (seed 1): the lifted group at (3, 3), the lifted corner (0, 0), then the yellow group at
# (5, 0), which fills the meter; a tap on the last instruction ends the level and opens level 2,
# whose banner comes first.
run first 0 1 <<'EOF'
9000 screenshot instruction-01
9100 cell 3 3
10500 screenshot instruction-07
10600 cell 0 0
12000 cell 5 0
14000 screenshot instruction-09
14100 tap narrator
17600 tap GoalPanel
19500 screenshot instruction-02
19600 tap narrator
20800 screenshot instruction-10
20900 quit
EOF
# The remarks that come once the goal banner has gone: levels 3, 14 and 33.
for level in 2:03 13:23 32:31; do
  run "remark-${level%:*}" "${level%:*}" 1 <<EOF
9000 tap GoalPanel
11000 screenshot instruction-${level#*:}
11100 quit
EOF
done
# Level 7: its remark, then (closed by a tap) the wait for both meters.
run seventh 6 1 <<'EOF'
9000 tap GoalPanel
11000 screenshot instruction-05
11100 tap narrator
12500 screenshot instruction-14
12600 quit
EOF
# Level 6 (seed 1), the simulator's game of it (`zintaro-boardsim --level 5 --seed 1 --autoplay
# --strategy goal`): after the 12th move it asks for a powerup (11); a cell step closes that
# through its scrim, and only the edge powerups then take taps (12); after the 15th move two masks
# are left (13).
run sixth 5 1 <<'EOF'
10000 tap GoalPanel
10000 cell 2 0
10000 cell 3 0
10000 cell 0 2
10000 cell 1 2
10000 cell 0 0
10000 cell 1 4
10000 cell 2 7
10000 cell 1 0
10000 cell 2 6
10000 cell 1 3
10000 cell 2 3
10000 cell 1 3
18400 screenshot instruction-11
18400 cell 7 4
19250 screenshot instruction-12
19300 cell 7 4
19300 cell 0 3
19300 cell 3 7
21500 screenshot instruction-13
21600 quit
EOF
# The first instruction on the larger texture set.
suffix="-1080x1920"
run big 0 1 --size 1080x1920 <<'EOF'
9000 screenshot instruction-01
9100 quit
EOF
