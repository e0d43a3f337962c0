#!/usr/bin/env bash
# A seed gives the same game whichever compiler and standard library built the program: the bot
# plays a few levels with each of two builds and their whole --trace must match line for line.
#   tools/same_game.sh GAME_A GAME_B
set -euo pipefail
a="$1" b="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
passed=0 failed=0
for run in "5 2" "1 0" "9 4"; do
  read -r seed level <<<"$run"
  for game in a b; do
    mkdir -p "$work/$game-$seed"
    "${!game}" --headless --autoplay --trace --seed "$seed" --level "$level" --save-dir "$work/$game-$seed" \
      >"$work/$game-$seed.trace" 2>&1 || true
  done
  if cmp -s "$work/a-$seed.trace" "$work/b-$seed.trace"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "same game: seed $seed, level $level differs between $a and $b:" >&2
    diff "$work/a-$seed.trace" "$work/b-$seed.trace" | head -5 >&2
  fi
done
echo "same game: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
