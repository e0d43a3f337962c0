#!/usr/bin/env bash
# Builds the browser build's libraries once per machine into a cache folder outside the tree:
# SDL2 and Bullet compiled with emscripten from Debian's source packages (emscripten's own ports
# would be downloaded, which these machines can't), and the JSON and stb headers linked into a
# folder of their own (the system's /usr/include must never reach emcc).
#   tools/web_deps.sh            # prints the cache folder; builds what is missing first
# BT_WEB_CACHE overrides the folder (default ~/.cache/balloon_toss/web).
set -euo pipefail
cache="${BT_WEB_CACHE:-${HOME:-/root}/.cache/balloon_toss/web}"
prefix="$cache/prefix"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
mkdir -p "$cache" "$prefix/include"
log() { echo "web deps: $*" >&2; }

# apt-get source through a private configuration that adds deb-src lines for the system's own
# Debian mirrors; the system's apt settings stay as they are.
fetch_source() {  # package -> prints the unpacked folder
  local pkg="$1" apt="$cache/apt"
  mkdir -p "$apt/state/lists/partial" "$apt/cache/archives/partial" "$apt/src"
  if [ ! -f "$apt/sources.list" ]; then
    : >"$apt/sources.list.new"
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] && grep -E '^deb [^#]*debian' "$f" | sed 's/^deb /deb-src /' >>"$apt/sources.list.new"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      # deb822 stanzas: keep those of Debian's archive, as source stanzas
      awk -v RS= -v ORS='\n\n' '/URIs:[^\n]*debian/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" \
        >>"$apt/sources.${f##*/}"
    done
    mv "$apt/sources.list.new" "$apt/sources.list"
  fi
  local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt"
              -o "Dir::State=$apt/state" -o "Dir::Cache=$apt/cache" -o "Debug::NoLocking=1")
  if [ ! -f "$apt/state/updated" ]; then
    apt-get "${opts[@]}" update -qq >&2
    touch "$apt/state/updated"
  fi
  (cd "$apt/src" && apt-get "${opts[@]}" source -qq "$pkg" >&2)
  find "$apt/src" -maxdepth 1 -mindepth 1 -type d -name "${2:-$pkg}-*" | sort | tail -1
}

# A CMake project built with emscripten's toolchain file and installed into the prefix.
emcmake_install() {  # source-dir build-name cmake-args...
  local src="$1" name="$2"
  shift 2
  cmake -S "$src" -B "$cache/build/$name" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$cache/$name.log" 2>&1 &&
  cmake --build "$cache/build/$name" -j "$jobs" >>"$cache/$name.log" 2>&1 &&
  cmake --install "$cache/build/$name" >>"$cache/$name.log" 2>&1 || {
    tail -20 "$cache/$name.log" >&2
    log "building $name failed; the whole log is $cache/$name.log"
    exit 1
  }
}

export NODE_PATH=/usr/share/nodejs

if [ ! -f "$prefix/lib/libSDL2.a" ]; then
  log "building SDL2 with emscripten (once per machine, a few minutes)"
  src="$(fetch_source libsdl2 libsdl2)"
  emcmake_install "$src" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DSDL_PTHREADS=OFF
fi
if [ ! -f "$prefix/lib/libBulletDynamics.a" ]; then
  log "building Bullet with emscripten (once per machine)"
  src="$(fetch_source bullet bullet)"
  emcmake_install "$src" bullet -DBUILD_SHARED_LIBS=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_PYBULLET=OFF \
    -DINSTALL_LIBS=ON -DUSE_DOUBLE_PRECISION=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
fi
# Header-only libraries: Debian's copies, each in a folder of its own.
ln -sfn /usr/include/nlohmann "$prefix/include/nlohmann"
ln -sfn /usr/include/stb "$prefix/include/stb"
echo "$cache"
