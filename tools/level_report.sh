#!/usr/bin/env bash
# The level report for level authors: every level of the list played headless by the bot over
# several seeds, by an idle player and by a rapid tapper; a table per level and the difficulty
# curve. Exits non-zero when a level breaks the rules (the message names the level and the rule).
#   tools/level_report.sh [SEEDS] [OUT_DIR]   (default: 5 seeds into build/level-report)
# The curve is also copied to docs/difficulty.svg and the table to docs/levels.md, which the
# README shows.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds="${1:-5}"
out="${2:-build/level-report}"
game=build/release/balloon_toss
if [ ! -x "$game" ]; then
  tools/build.sh release --target balloon_toss >/dev/null
fi
status=0
"$game" --report "$out" --seeds "$seeds" || status=$?
if [ -f "$out/difficulty.svg" ]; then
  mkdir -p docs
  # OUT_DIR may be docs itself: a file is never copied onto itself.
  [ "$out/difficulty.svg" -ef docs/difficulty.svg ] || cp "$out/difficulty.svg" docs/difficulty.svg
  [ "$out/report.md" -ef docs/levels.md ] || cp "$out/report.md" docs/levels.md
fi
exit "$status"
