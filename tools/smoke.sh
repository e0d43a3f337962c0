#!/usr/bin/env bash
# Headless smoke run: the content check, then the bot plays every level of the list (and two
# level numbers past its end, so the loop is exercised) from a fresh save folder and must win.
set -euo pipefail
game="${1:-build/release/balloon_toss}"
"$game" --validate >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
for n in 0 1 2 3 4 5; do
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
