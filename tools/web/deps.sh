#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, FreeType, HarfBuzz,
# SDL2_ttf, SDL2_mixer with Ogg Vorbis, fribidi, libunibreak, Box2D) for
# WebAssembly from Debian's source packages, each into its own folder of the
# cache named by package and version, so a second build finds them done.
# Header-only libraries (nlohmann-json, stb) are copied from Debian's headers.
#
#   tools/web/deps.sh CACHE   prints the prefixes, one a line, when done
set -euo pipefail
cache=${1:?usage: deps.sh CACHE}
jobs=${RW_JOBS:-$(nproc)}
mkdir -p "$cache/src"
src=$cache/src
prefixes=()

# The version apt-get source would fetch for a source package.
version_of() {
  apt-get source --print-uris "$1" 2>/dev/null |
    sed -n "s/^'[^']*' $1_\(.*\)\.dsc .*/\1/p" | head -n1
}

# Unpacks source package $1 (Debian's patches applied) under $src; prints its folder.
unpack() {
  local pkg=$1 ver=$2 dir=$src/$1-$2
  if [ ! -d "$dir" ]; then
    local tmp
    tmp=$(mktemp -d "$src/.get.XXXXXX")
    (cd "$tmp" && apt-get source -qq "$pkg=$ver" >/dev/null 2>&1) || { rm -rf "$tmp"; return 1; }
    mv "$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -n1)" "$dir"
    rm -rf "$tmp"
  fi
  echo "$dir"
}

# cmake for the web into prefix $2 from source folder $1, then extra options.
web_cmake() {
  local from=$1 to=$2
  shift 2
  local roots
  roots=$(IFS=';'; echo "${prefixes[*]:-}")
  emcmake cmake -S "$from" -B "$from/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$to" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_FIND_ROOT_PATH="$roots" -DCMAKE_PREFIX_PATH=/ "$@" >"$to.log" 2>&1
  cmake --build "$from/build-web" -j"$jobs" >>"$to.log" 2>&1
  cmake --install "$from/build-web" >>"$to.log" 2>&1
}

# Builds package $1 with function $2 unless its versioned prefix is done.
dep() {
  local pkg=$1 how=$2 ver prefix t0
  ver=$(version_of "$pkg")
  [ -n "$ver" ] || { echo "web deps: apt-get source knows no package $pkg (is there a deb-src entry?)" >&2; return 1; }
  prefix=$cache/$pkg-$ver
  if [ ! -e "$prefix/.done" ]; then
    t0=$(date +%s)
    rm -rf "$prefix"
    mkdir -p "$prefix"
    echo "web deps: building $pkg $ver" >&2
    "$how" "$pkg" "$ver" "$prefix" || { echo "web deps: $pkg failed; see $prefix.log" >&2; return 1; }
    touch "$prefix/.done"
    echo "web deps: $pkg $ver built in $(( $(date +%s) - t0 )) s" >&2
  fi
  prefixes+=("$prefix")
}

build_sdl2() {
  local dir; dir=$(unpack "$1" "$2")
  web_cmake "$dir" "$3" -DSDL_TEST=OFF -DSDL_SHARED=OFF -DSDL_STATIC=ON
}

build_freetype() {
  local dir; dir=$(unpack "$1" "$2")
  web_cmake "$dir" "$3" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_harfbuzz() {
  local dir; dir=$(unpack "$1" "$2")
  web_cmake "$dir" "$3" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF \
    -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_TESTS=OFF
}

build_sdl2_ttf() {
  local dir; dir=$(unpack "$1" "$2")
  web_cmake "$dir" "$3" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF
}

build_sdl2_mixer() {
  local dir; dir=$(unpack "$1" "$2")
  web_cmake "$dir" "$3" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVE=ON
}

build_box2d() {
  local dir; dir=$(unpack "$1" "$2")
  web_cmake "$dir" "$3" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}

build_fribidi() {
  local dir; dir=$(unpack "$1" "$2")
  # configure only needs to know it cross-compiles; its old config.sub knows no wasm32.
  (cd "$dir" && emconfigure ./configure --host=i686-pc-linux-gnu --prefix="$3" --disable-shared --enable-static \
     >"$3.log" 2>&1 && emmake make -j"$jobs" -C lib install >>"$3.log" 2>&1 &&
     make -j"$jobs" install-pkgconfigDATA >>"$3.log" 2>&1)
}

# libunibreak: its own source package, or where this mirror cannot serve that,
# the copy of libunibreak kept inside Debian's EFL source (efl/src/static_libs).
build_libunibreak() {
  local dir=""
  dir=$(unpack "$1" "$2" 2>/dev/null)/src || dir=""
  if [ -z "$dir" ] || [ ! -f "$dir/linebreak.c" ]; then
    local ever; ever=$(version_of efl)
    dir=$src/efl-$ever-libunibreak
    if [ ! -f "$dir/linebreak.c" ]; then
      local tmp; tmp=$(mktemp -d "$src/.get.XXXXXX")
      (cd "$tmp" && apt-get source -qq --download-only "efl=$ever" >/dev/null 2>&1 &&
         tar -xJf efl_*.orig.tar.xz --wildcards '*/src/static_libs/libunibreak/*') || { rm -rf "$tmp"; return 1; }
      rm -rf "$dir"
      mv "$tmp"/efl-*/src/static_libs/libunibreak "$dir"
      rm -rf "$tmp"
    fi
  fi
  mkdir -p "$3/include" "$3/lib" "$3/obj"
  local c objs=()
  for c in linebreak linebreakdata linebreakdef unibreakbase unibreakdef emojidef; do
    [ -f "$dir/$c.c" ] || continue
    emcc -O2 -c "$dir/$c.c" -o "$3/obj/$c.o" 2>>"$3.log"
    objs+=("$3/obj/$c.o")
  done
  emar rcs "$3/lib/libunibreak.a" "${objs[@]}"
  cp "$dir"/linebreak.h "$dir"/linebreakdef.h "$dir"/unibreakbase.h "$dir"/unibreakdef.h "$3/include/"
}

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # emscripten's tools need Debian's acorn
dep libsdl2 build_sdl2
dep freetype build_freetype
dep harfbuzz build_harfbuzz
dep libsdl2-ttf build_sdl2_ttf
dep libsdl2-mixer build_sdl2_mixer
dep box2d build_box2d
dep fribidi build_fribidi
dep libunibreak build_libunibreak

# Header-only: nlohmann-json and stb_image from Debian's -dev packages.
headers=$cache/headers
if [ ! -e "$headers/.done" ]; then
  mkdir -p "$headers/include" "$headers/share/cmake"
  cp -r /usr/include/nlohmann "$headers/include/"
  cp -r /usr/share/cmake/nlohmann_json "$headers/share/cmake/"
  cp -r /usr/include/stb "$headers/include/"
  touch "$headers/.done"
fi
prefixes+=("$headers")
printf '%s\n' "${prefixes[@]}"
