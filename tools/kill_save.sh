#!/usr/bin/env bash
# Kills a program that saves through the game's save store with SIGKILL at random moments, N
# times (default 100), and checks after every kill that save.json holds one whole record, the
# last one written or the one being written, never an older one, and that no damaged file was
# left for the next start to move aside.
# Usage: tools/kill_save.sh [N] [path/to/save_churn]   (default: the release build's)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-100}"
churn="${2:-build/release/save_churn}"
if [ ! -x "$churn" ]; then
  tools/build.sh release --target save_churn >/dev/null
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
