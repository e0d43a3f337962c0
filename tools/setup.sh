#!/usr/bin/env bash
# Installs the Debian packages the game builds with, when any is missing (as root: apt-get).
#   tools/setup.sh [EXTRA_PACKAGE...]   # also these (the clang and browser builds ask for theirs)
set -euo pipefail
packages=("$@" cmake ninja-build g++ pkg-config nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
          libsdl2-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libbullet-dev libstb-dev fonts-dejavu-core
          clang libclang-rt-14-dev)  # clang and its libFuzzer runtime: the fuzz targets
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "setup: these Debian packages are missing; install them as root:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}"
