#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing, then configures and builds the build tree.
#   scripts/setup.sh [CMAKE_OPTION ...]   (options after the defaults, e.g. -DCMAKE_BUILD_TYPE=Release)
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake ninja-build pkg-config
          libbox2d-dev libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsqlite3-dev nlohmann-json3-dev
          libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  if [[ $(id -u) -eq 0 ]]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  elif command -v sudo >/dev/null; then
    sudo apt-get update -qq
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    echo "setup: missing packages and no root: run 'apt-get install ${missing[*]}' as root, then retry" >&2
    exit 1
  fi
fi

build=${SLUICE_BUILD_DIR:-build}
# A build folder keeps the generator it was made with (a plain `cmake -B build` picks Makefiles); reuse it.
generator=Ninja
if [[ -f "$build/CMakeCache.txt" ]]; then
  recorded=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$build/CMakeCache.txt")
  [[ -n $recorded ]] && generator=$recorded
fi
cmake -S . -B "$build" -G "$generator" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
