#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset: clang, ASan, UBSan) and runs each for the given
# number of seconds (default 60), seeded from assets/ and fuzz/seeds/. Fails on the first target
# that crashes, leaks or trips a sanitizer; the input that did it is kept under build/fuzz/crashes.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
tools/build.sh fuzz >/dev/null

work=build/fuzz/run
rm -rf "$work/seeds"
mkdir -p "$work/seeds/data_file" "$work/seeds/script" build/fuzz/crashes
# Seeds: every data file the game ships, its scripts, and the hand-made saves and command lines.
find assets -name '*.json' ! -path 'assets/scripts/*' -exec cp --backup=numbered {} "$work/seeds/data_file/" \;
cp assets/scripts/*.json "$work/seeds/script/"
# The words data files are made of (keys, type and template names) help mutations stay readable.
grep -rhoE '"[A-Za-z_][A-Za-z0-9_/]{1,40}"' assets | sort -u >"$work/data_file.dict"

dict_for() {
  case "$1" in
    fuzz_data_file|fuzz_script|fuzz_save_store) echo "-dict=$work/data_file.dict" ;;
  esac
}

seeds_for() {
  case "$1" in
    fuzz_data_file) echo "$work/seeds/data_file" ;;
    fuzz_script) echo "$work/seeds/script" ;;
    fuzz_save_store) echo fuzz/seeds/save ;;
    fuzz_command_line) echo fuzz/seeds/command_line ;;
  esac
}

status=0
passed=0
failed=0
for target in fuzz_data_file fuzz_save_store fuzz_script fuzz_command_line; do
  corpus="$work/corpus/$target"  # grows across runs on this machine
  mkdir -p "$corpus"
  echo "fuzz: $target for ${seconds}s"
  if ! UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1 \
      "build/fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="build/fuzz/crashes/$target-" $(dict_for "$target") \
        "$corpus" "$(seeds_for "$target")" >"$work/$target.log" 2>&1; then
    echo "fuzz: $target FAILED; the input is in build/fuzz/crashes/, the log in $work/$target.log" >&2
    tail -n 40 "$work/$target.log" >&2
    status=1
    failed=$((failed + 1))
  else
    grep -E '^stat::number_of_executed_units' "$work/$target.log" | sed "s/^/fuzz: $target /" || true
    passed=$((passed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
exit $status
