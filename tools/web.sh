#!/usr/bin/env bash
# The game in a browser. Installs what it needs (Debian's emscripten, Chromium for the test,
# puppeteer-core from npm), builds the libraries once into ~/.cache/balloon_toss/web, builds the
# page into build/web, then:
#   tools/web.sh [serve] [--host ADDRESS] [--port N]   # serves the page (default 127.0.0.1:8080)
#   tools/web.sh build                                 # only builds the page
#   tools/web.sh test                                  # the tests under node, then the page in headless Chromium
# To play on a phone on the same network, serve on an address the phone can reach, e.g.
#   tools/web.sh serve --host 0.0.0.0
# and open http://<this computer's address>:8080/ on the phone.
set -euo pipefail
cd "$(dirname "$0")/.."
what="${1:-serve}"
[ $# -gt 0 ] && shift
case "$what" in serve|build|test) ;; *) echo "usage: tools/web.sh [serve|build|test] [--host ADDRESS] [--port N]" >&2; exit 2 ;; esac

extra=(emscripten dpkg-dev googletest fonts-dejavu-core)
[ "$what" = test ] && extra+=(chromium)
tools/setup.sh "${extra[@]}"
# Debian's emscripten needs Debian's JavaScript packages (acorn) whichever node runs it.
export NODE_PATH=/usr/share/nodejs
cache="$(tools/web_deps.sh)"

if [ ! -f build/web/build.ninja ]; then
  cmake --preset web -DBT_WEB_PREFIX="$cache/prefix" >/dev/null
fi
if [ "$what" = test ]; then
  cmake --build --preset web
else
  cmake --build --preset web --target balloon_toss
fi

case "$what" in
  build) echo "the page is in build/web (balloon_toss.html)" ;;
  serve)
    if [[ " $* " != *" --host "* ]]; then
      port=8080
      [[ " $* " =~ \ --port\ ([0-9]+) ]] && port="${BASH_REMATCH[1]}"
      echo "Only this computer can open the page. For a phone on the same network: tools/web.sh serve --host 0.0.0.0"
      echo "(or this computer's own address), then open http://<this computer's address>:$port/ on the phone."
    fi
    exec node web/serve.mjs build/web "$@"
    ;;
  test)
    # The engine and game tests under node (ctest's web preset leaves out what node can't run).
    ctest --preset web -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
    node_modules="$cache/node/node_modules"
    if [ ! -d "$node_modules/puppeteer-core" ]; then
      mkdir -p "$cache/node"
      npm install --prefix "$cache/node" --no-audit --no-fund --silent puppeteer-core@24
    fi
    NODE_PATH="$node_modules" node web/browser_test.mjs build/web
    ;;
esac
