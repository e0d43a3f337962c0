#!/usr/bin/env bash
# A headless run plays without loading SDL or anything SDL pulls in (the display, sound and input
# libraries): loading them was about a quarter of the start. The loader's own log says what it loaded.
set -uo pipefail
game="$1"
save="$(mktemp -d)"
trap 'rm -rf "$save"' EXIT
log="$(LD_DEBUG=libs "$game" --headless --frames 1 --save-dir "$save" 2>&1 >/dev/null)"
code=$?
if [ "$code" -ne 0 ]; then echo "the headless run failed (exit $code)"; echo "$log" | tail -5; exit 1; fi
if ! grep -q "libBulletDynamics" <<<"$log"; then echo "the loader's log is missing: cannot tell what was loaded"; exit 1; fi
loaded="$(grep -oE "(libSDL2|libX11|libwayland|libpulse|libasound)[^ ]*" <<<"$log" | sort -u)"
if [ -n "$loaded" ]; then echo "a headless run loaded:"; echo "$loaded"; exit 1; fi
echo "a headless run loads no window or sound library"
