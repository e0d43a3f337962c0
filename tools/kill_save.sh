#!/usr/bin/env bash
# Saves under SIGKILL, N rounds each (default 100):
#  1. a program that saves through the game's save store over and over (save_churn) is killed at
#     random moments; after every kill save.json holds one whole record, the last one written or
#     the one being written, never an older one, and no damaged file was left for the next start
#     to move aside;
#  2. the game itself: the bot plays one or two levels, and the moment its trace shows the last
#     level advance (the press that saves the next level's number) the game is killed a few
#     random milliseconds later; save.json must then hold the game's whole record with the
#     number from before that press or the one after it (never an earlier one), and the next
#     round's start must find nothing to move aside.
# Usage: tools/kill_save.sh [N] [path/to/save_churn] [path/to/balloon_toss]
#        (default: the release build's)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-100}"
churn="${2:-build/release/save_churn}"
game="${3:-build/release/balloon_toss}"
if [ ! -x "$churn" ]; then
  tools/build.sh release --target save_churn >/dev/null
fi
if [ ! -x "$game" ]; then
  tools/build.sh release --target balloon_toss >/dev/null
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
last=0
for ((i = 1; i <= rounds; i++)); do
  "$churn" "$work" &
  pid=$!
  # Up to 40 ms: the first round's kill may come before the first save is done.
  sleep "0.0$(printf '%02d' $((RANDOM % 40)))"
  if ! kill -KILL "$pid" 2>/dev/null; then
    status=0
    wait "$pid" || status=$?
    echo "kill_save: round $i: the saving program stopped by itself (exit $status)" >&2
    exit 1
  fi
  wait "$pid" 2>/dev/null || true
  if [ ! -e "$work/save.json" ] && [ "$last" -eq 0 ]; then
    continue  # killed before the very first save finished: nothing to check yet
  fi
  if ! now="$("$churn" --check "$work" "$last")"; then
    echo "kill_save: after kill $i: $now" >&2
    exit 1
  fi
  if ls "$work" | grep -q damaged; then
    echo "kill_save: after kill $i: a damaged save was moved aside" >&2
    exit 1
  fi
  last="$now"
done
echo "kill_save: ${rounds} kills, every save.json whole (last record ${last})"

# The game, killed right after a level advance. Its trace is line-buffered (stdbuf) so the
# advance is seen the moment it is printed, in the frame that saves.
save="$work/game"
mkdir -p "$save"
mkfifo "$work/trace"
old_seen=0
new_seen=0
for ((i = 1; i <= rounds; i++)); do
  level=$((RANDOM % 3))  # the first levels: the bot wins them in a second or less of real time
  advances=$((1 + RANDOM % 2))
  stdbuf -oL "$game" --headless --trace --autoplay --attempts 50 --seed "$i" --level "$level" \
    --save-dir "$save" >"$work/trace" 2>"$work/stderr" &
  pid=$!
  exec 3<"$work/trace"
  # (into a file: with /dev/null for its output grep reads on to the end)
  if ! timeout 60 grep -m "$advances" '"name":"NextLevel"' <&3 >"$work/advances"; then
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    exec 3<&-
    echo "kill_save: game round $i: not $advances level advance(s) within a minute (level $level)" >&2
    cat "$work/stderr" >&2
    exit 1
  fi
  cat <&3 >/dev/null &  # the game goes on playing while the kill comes
  drain=$!
  delay=$((RANDOM % 8))
  if [ "$delay" -gt 0 ]; then sleep "0.00$delay"; fi
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  wait "$drain" 2>/dev/null || true
  exec 3<&-
  if ! now="$("$churn" --level "$save")"; then
    echo "kill_save: game round $i (level $level, killed ${delay} ms after advance $advances): $now" >&2
    exit 1
  fi
  before=$((level + advances - 1))
  if [ "$now" -eq "$before" ]; then
    old_seen=$((old_seen + 1))
  elif [ "$now" -eq $((before + 1)) ]; then
    new_seen=$((new_seen + 1))
  else
    echo "kill_save: game round $i: killed after advance $advances from level number $level," \
      "but the save holds level number $now" >&2
    exit 1
  fi
  if ls "$save" | grep -q damaged; then
    echo "kill_save: game round $i: a damaged save was moved aside" >&2
    exit 1
  fi
done
echo "kill_save: the game killed ${rounds} times right after a level advance, every save.json whole" \
  "(${old_seen} with the old level number, ${new_seen} with the new one)"
