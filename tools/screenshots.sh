#!/usr/bin/env bash
# Regenerates the pictures in docs/ with the game's own --screenshot, from a fresh save folder
# and a fixed seed so every run takes the same pictures:
#   docs/menu.png  the main menu of level 1
#   docs/play.png  level 3: a balloon charged inside the first enemy base while the enemy's ball
#                  flies in (assets/scripts/ChargeInABase.json)
#   docs/end.png   the win screen of level 1, once its three stars are up
# Usage: tools/screenshots.sh [path/to/balloon_toss]   (default: a release build, built if needed)
set -euo pipefail
cd "$(dirname "$0")/.."
game="${1:-build/release/balloon_toss}"
if [ ! -x "$game" ]; then
  tools/build.sh release --target balloon_toss >/dev/null
fi
mkdir -p docs
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
shot() {  # shot NAME SECONDS LEVEL [game options...]
  local name="$1" at="$2" level="$3"
  shift 3
  rm -rf "$work/save"
  "$game" --headless --seed 1 --level "$level" --save-dir "$work/save" --screenshot "docs/$name.png" --at "$at" "$@" >/dev/null
  echo "docs/$name.png (at ${at} s)"
}

shot menu 0.5 0
shot play 15.0 2 --script assets/scripts/ChargeInABase.json

# The end screen opens 1 s after the win and its last star is up 0.55 s later; the bot presses
# next 1.6 s after the win. Find when the bot wins, then take the picture in between.
rm -rf "$work/save"
won_at="$("$game" --headless --seed 1 --level 0 --save-dir "$work/save" --autoplay --trace --seconds 120 |
  grep '"kind":"analytics"' | grep '"report":"finished"' | grep '"won":true' | head -n 1 |
  grep -o '"t":[0-9.]*' | cut -d: -f2)"
if [ -z "$won_at" ]; then
  echo "screenshots: the bot did not win level 1 within 120 s, so there is no end screen to show" >&2
  exit 1
fi
shot end "$(awk -v t="$won_at" 'BEGIN { printf "%.3f", t + 1.58 }')" 0 --autoplay
