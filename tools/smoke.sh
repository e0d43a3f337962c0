#!/usr/bin/env bash
# Headless smoke run: the content check, then a short attempt at level numbers 0..9 (past the end
# of the list too, so the loop is exercised), each from a fresh save folder.
set -euo pipefail
game="${1:-build/release/balloon_toss}"
root="$(cd "$(dirname "$0")/.." && pwd)"
"$game" --validate >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
for n in 0 1 2 3 4 5 6 7 8 9; do
  out="$work/level$n.trace"
  if ! "$game" --headless --trace --seconds 4 --level "$n" --save-dir "$work/save$n" \
        --script "$root/assets/scripts/TapToPlay.json" >"$out" 2>"$work/level$n.err"; then
    echo "smoke: level number $n: the game exited with an error"; cat "$work/level$n.err"; failed=$((failed + 1)); continue
  fi
  for want in '"kind":"level"' '"name":"StartGame"' '"report":"started"' '"kind":"summary"'; do
    grep -q "$want" "$out" || { echo "smoke: level number $n: no $want in the trace"; failed=$((failed + 1)); }
  done
done
passed=$((10 - failed))
echo "smoke: ${passed} passed, ${failed} failed"
[ "$failed" -eq 0 ]
