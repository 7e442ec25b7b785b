#!/usr/bin/env bash
# Builds the game for web browsers with Emscripten into build-web/, and writes what a web server should publish,
# and only that, into build-web/site/: the page, its script, WebAssembly and data, the web app manifest, the
# service worker and the icons, each compressible file beside its .gz and .br (tools/serve_web.py serves
# them). The libraries it links (SDL2, SDL2_ttf with FreeType, SDL2_image, Box2D, SQLite) are built once from
# Debian's source packages and kept outside the checkout; the icons are drawn by the game's own icon tool,
# built natively into build-web/native-tools:
#   scripts/build-web.sh [CMAKE_OPTION ...]
# SLUICE_WEB_BUILD_DIR moves the build folder, SLUICE_WEB_DEPS_DIR the libraries (default
# ${XDG_CACHE_HOME:-~/.cache}/sluice-web-deps).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
require_packages emscripten build-essential cmake ninja-build pkg-config dpkg-dev tcl nlohmann-json3-dev fonts-dejavu-core \
  fonttools brotli libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libbox2d-dev libsqlite3-dev
# Debian's emscripten finds its node modules (acorn) only there when node comes from elsewhere.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

build=${SLUICE_WEB_BUILD_DIR:-build-web}
deps=${SLUICE_WEB_DEPS_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/sluice-web-deps}
prefix=$deps/prefix
# Bump when the libraries or their options change, so every machine rebuilds them once.
deps_version=1
jobs=$(($(nproc) < 4 ? $(nproc) : 4))

as_root() {
  if [[ $(id -u) -eq 0 ]]; then "$@"
  elif command -v sudo >/dev/null; then sudo "$@"
  else
    echo "build-web: needs root for: $*" >&2
    exit 1
  fi
}

# `apt-get source` needs deb-src entries; add them for the archives already configured for binaries.
ensure_source_entries() {
  apt-get source --print-uris -qq libsdl2 >/dev/null 2>&1 && return 0
  echo "build-web: adding deb-src entries for the configured Debian archives"
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f $file && $file != */sluice-deb-src.sources ]] || continue
    # Every deb822 stanza that lists binary packages gets a twin for sources.
    awk 'BEGIN { RS = ""; ORS = "\n\n" } /(^|\n)Types:[^\n]*deb([ \t\n]|$)/ {
           sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$file"
  done | as_root tee /etc/apt/sources.list.d/sluice-deb-src.sources >/dev/null
  if [[ -f /etc/apt/sources.list ]]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | as_root tee /etc/apt/sources.list.d/sluice-deb-src.list >/dev/null
  fi
  as_root apt-get update -qq
}

# Unpacks Debian's source package NAME into $deps/src; `source_dir` names its folder.
fetch_source() {
  local name=$1
  mkdir -p "$deps/src"
  (cd "$deps/src" && apt-get source -qq "$name" >"$deps/src/$name.log" 2>&1) || {
    echo "build-web: apt-get source $name failed; see $deps/src/$name.log" >&2
    exit 1
  }
  source_dir=$(find "$deps/src" -maxdepth 1 -mindepth 1 -type d -name "$name-[0-9]*" | sort | tail -1)
}

# Configures, builds and installs one CMake project into the prefix.
cmake_install() {
  local name=$1 source=$2
  shift 2
  emcmake cmake -S "$source" -B "$deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$deps/build/$name.log" 2>&1 &&
    cmake --build "$deps/build/$name" --parallel "$jobs" >>"$deps/build/$name.log" 2>&1 &&
    cmake --install "$deps/build/$name" >>"$deps/build/$name.log" 2>&1 || {
    echo "build-web: building $name failed; see $deps/build/$name.log" >&2
    tail -20 "$deps/build/$name.log" >&2
    exit 1
  }
}

# The upstream version of the package in `source_dir` (libsdl2-ttf-2.20.1+dfsg: 2.20.1).
source_version() {
  local version=${source_dir##*-}
  echo "${version%%+*}"
}

# SDL2_ttf and SDL2_image install a pkg-config file only when built shared: write it for the static library.
write_pkg_config() {
  local name=$1 version=$2 requires=$3
  cat >"$prefix/lib/pkgconfig/$name.pc" <<PC
prefix=$prefix
Name: $name
Description: $name, built for the web
Version: $version
Requires: $requires
Libs: -L\${prefix}/lib -l$name
Cflags: -I\${prefix}/include/SDL2
PC
}

build_deps() {
  echo "build-web: building the libraries once into $deps (a few minutes)"
  ensure_source_entries
  rm -rf "$deps"
  mkdir -p "$deps/build" "$prefix/include" "$prefix/lib/pkgconfig"

  # No threads: a page served without cross-origin isolation has none.
  fetch_source libsdl2
  cmake_install sdl2 "$source_dir" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
  fetch_source freetype
  cmake_install freetype "$source_dir" -DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE \
    -DFT_DISABLE_PNG=TRUE -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE
  fetch_source libsdl2-ttf
  cmake_install sdl2_ttf "$source_dir" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF
  write_pkg_config SDL2_ttf "$(source_version)" "sdl2 freetype2"
  # PNG through stb only: the game reads no other format and writes PNG screenshots.
  local formats=() f
  for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do formats+=(-DSDL2IMAGE_$f=OFF); done
  fetch_source libsdl2-image
  cmake_install sdl2_image "$source_dir" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
    "${formats[@]}"
  write_pkg_config SDL2_image "$(source_version)" sdl2
  fetch_source box2d
  cmake_install box2d "$source_dir" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
    -DBOX2D_BUILD_DOCS=OFF

  # SQLite's source package is the full tree: its own makefile generates the one-file amalgamation.
  fetch_source sqlite3
  local sqlite=$source_dir
  mkdir -p "$deps/build/sqlite"
  (cd "$deps/build/sqlite" && "$sqlite/configure" --disable-tcl >/dev/null && make sqlite3.c sqlite3.h >/dev/null) \
    >"$deps/build/sqlite.log" 2>&1 || {
    echo "build-web: generating the SQLite amalgamation failed; see $deps/build/sqlite.log" >&2
    exit 1
  }
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$deps/build/sqlite/sqlite3.c" \
    -o "$deps/build/sqlite/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$deps/build/sqlite/sqlite3.o"
  cp "$deps/build/sqlite/sqlite3.h" "$sqlite/src/sqlite3ext.h" "$prefix/include/"

  # nlohmann-json is headers only: the host's package serves the web build as it is.
  cp -r /usr/include/nlohmann "$prefix/include/"
  mkdir -p "$prefix/share/cmake"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
  touch "$deps/ready-$deps_version"
}

[[ -f $deps/ready-$deps_version ]] || build_deps

# Configure once; later runs only rebuild what changed.
if [[ ! -f $build/CMakeCache.txt ]]; then
  PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:$prefix/share/pkgconfig emcmake cmake -S . -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DSQLite3_INCLUDE_DIR="$prefix/include" -DSQLite3_LIBRARY="$prefix/lib/libsqlite3.a" "$@" >/dev/null
elif (($#)); then
  cmake "$build" "$@" >/dev/null
fi
PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig cmake --build "$build" --parallel "$jobs"

# The icon tool, built for this machine from the same checkout.
native=$build/native-tools
if [[ ! -f $native/CMakeCache.txt ]]; then
  cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSLUICE_TESTS=OFF >/dev/null
fi
cmake --build "$native" --parallel "$jobs" --target sluice_make_icon >/dev/null

# The site is written beside and then swapped in, so a server never publishes half of a build.
site=$build/site
rm -rf "$site.new"
mkdir -p "$site.new"
cp "$build"/sluice.{html,js,wasm,data} web/manifest.webmanifest "$site.new/"
tools/web_icons.py "$native/tools/sluice_make_icon" "$site.new" '#10243a'
files=(sluice.html sluice.js sluice.wasm sluice.data manifest.webmanifest icon-192.png icon-512.png
       maskable-512.png apple-touch-icon.png)
version=$(cd "$site.new" && cat "${files[@]}" | sha256sum | cut -c1-16)
list=$(printf "'%s', " "${files[@]}")
sed -e "s/@VERSION@/$version/" -e "s/@FILES@/${list%, }/" web/service-worker.js >"$site.new/service-worker.js"
# PNG is compressed already.
for file in "$site.new"/*; do
  [[ $file == *.png ]] && continue
  gzip -9 -n -k "$file"
  brotli -q 11 -k "$file"
done
rm -rf "$site"
mv "$site.new" "$site"
echo "build-web: $site holds the site to publish (version $version); serve it with tools/serve_web.py $site"
