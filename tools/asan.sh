#!/usr/bin/env bash
# The test suite and a ten-attempt headless bot run under AddressSanitizer and
# UndefinedBehaviorSanitizer (the asan preset: -O1, any finding stops the program). Leak checking
# stays on; only the leaks of the system's GL drivers (Mesa) are suppressed, by name, in
# tools/lsan.supp. Builds just what it runs: the two test programs and the game.
# Usage: tools/asan.sh [jobs]   (default: the machine's cores)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${1:-$(nproc)}"
tools/build.sh asan --target platform_tests game_tests balloon_toss

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# The long bot plays of CleanPlay (eighteen runs of twelve attempts) are left to the release run:
# under the sanitizers they would cost minutes, and the ten-attempt run below plays the bot here.
# A test that fails is run once more: on a loaded machine LeakSanitizer's own tracer now and then
# dies (signal 11) stopping the GL driver's threads at exit, after the test itself has passed.
ctest --preset asan -j "$jobs" -E '^FrameRatesAndSeeds/CleanPlay\.' --repeat until-pass:2

# The bot plays ten attempts from the first level: a clean exit, every attempt played, and no
# error or warning line in the trace.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
if ! build/asan/balloon_toss --headless --autoplay --attempts 10 --seed 3 --level 0 --trace \
      --save-dir "$work/save" >"$work/trace" 2>"$work/err"; then
  echo "asan: the ten-attempt run failed"; tail -n 40 "$work/err"; exit 1
fi
if [ -s "$work/err" ]; then
  echo "asan: the ten-attempt run wrote to stderr"; tail -n 40 "$work/err"; exit 1
fi
if grep -E '"kind":"log"' "$work/trace" | grep -qE '"level":"(error|warning)"'; then
  echo "asan: the ten-attempt run logged errors or warnings:"
  grep -E '"kind":"log"' "$work/trace" | grep -E '"level":"(error|warning)"' | head -n 20
  exit 1
fi
if ! grep '"kind":"summary"' "$work/trace" | grep -q '"attempts":10'; then
  echo "asan: the ten-attempt run did not play ten attempts:"; grep '"kind":"summary"' "$work/trace" || true
  exit 1
fi
echo "asan: tests and the ten-attempt run clean"
