#!/usr/bin/env bash
# Cold start: wall time from exec to the end of a one-frame headless run, against a hello that
# is linked with the same shared libraries as the game (what the dynamic loader alone costs),
# and the content check alone (--validate). Runs alternate, so the machine's load falls on all
# three alike; medians and the best of each are printed in milliseconds.
#   bench/cold_start.sh [game] [rounds]
set -euo pipefail
game="${1:-build/release/balloon_toss}"
rounds="${2:-40}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The hello: the game's own list of libraries (what the loader maps before main), nothing else.
libs=()
while read -r lib; do libs+=("-l:$lib"); done < <(readelf -d "$game" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
printf 'int main() { return 0; }\n' > "$work/hello.cpp"
c++ -O2 "$work/hello.cpp" -o "$work/hello" -Wl,--no-as-needed "${libs[@]}"

now() { date +%s%N; }
declare -A times
run() {  # name, command...
    local name="$1"; shift
    local t0 t1
    t0="$(now)"
    "$@" >/dev/null 2>&1
    t1="$(now)"
    times[$name]+="$(( (t1 - t0) / 1000 )) "
}
"$game" --headless --frames 1 --save-dir "$work/save" >/dev/null  # the save folder's first write
for _ in $(seq "$rounds"); do
    run "headless --frames 1" "$game" --headless --frames 1 --save-dir "$work/save"
    run "--validate" "$game" --validate
    run "hello, same libraries" "$work/hello"
done
stats() { tr ' ' '\n' | grep . | sort -n | awk '{a[NR] = $1} END {printf "median %6.2f ms   best %6.2f ms", a[int((NR + 1) / 2)] / 1000, a[1] / 1000}'; }
echo "cold start, $rounds runs each, libraries: ${#libs[@]}"
for name in "headless --frames 1" "--validate" "hello, same libraries"; do
    printf '  %-24s %s\n' "$name" "$(stats <<<"${times[$name]}")"
done
