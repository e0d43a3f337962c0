#!/usr/bin/env bash
# Headless smoke run: the content check, then the bot plays the first and the last level of the
# list and level numbers past its end (so the loop is exercised) from a fresh save folder and must
# win. The level report (balloon_toss --report) plays every level.
set -euo pipefail
game="${1:-build/release/balloon_toss}"
"$game" --validate >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
count="$(grep -o '"[A-Za-z0-9_]*"' "$(dirname "$0")/../assets/LevelsData.json" | grep -vc -e '"type"' -e '"LevelsData"' -e '"loopLevel"' -e '"levels"')"
for n in 0 $((count - 1)) $count $((count + 1)) $((count + 2)); do
  out="$work/level$n.trace"
  if ! "$game" --headless --autoplay --trace --seed "$n" --level "$n" --save-dir "$work/save$n" \
        >"$out" 2>"$work/level$n.err"; then
    echo "smoke: level number $n: the game exited with an error"; cat "$work/level$n.err"
    failed=$((failed + 1)); continue
  fi
  if grep '"kind":"summary"' "$out" | grep -q '"outcome":"win"'; then
    passed=$((passed + 1))
  else
    echo "smoke: level number $n: the bot did not win"; grep '"kind":"summary"' "$out" || true
    failed=$((failed + 1))
  fi
done
echo "smoke: ${passed} passed, ${failed} failed"
[ "$failed" -eq 0 ]
