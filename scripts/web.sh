#!/usr/bin/env bash
# The phone version: builds the game for the browser (WebAssembly, WebGL 2) into build-web/ and
# writes build-web/site/, a folder that any static web server can serve as it is.
#
#   bash scripts/web.sh                 install what it needs, build, write build-web/site/
#   bash scripts/web.sh --serve [PORT]  the same, then serve the site on every address of this
#                                       machine (port 8080 by default) for a phone on the network
#   bash scripts/web.sh --tests         also build the unit and scenario tests for node
#
# SDL2, Bullet, FreeType, libogg and libvorbis come from Debian's own source packages and
# GoogleTest from /usr/src/googletest, built once for the web and kept in build-web/deps/ (remove
# that folder to build them again).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

serve=0
port=8080
tests=0
while [ $# -gt 0 ]; do
  case "$1" in
    --serve)
      serve=1
      if [[ "${2:-}" =~ ^[0-9]+$ ]]; then port=$2; shift; fi
      ;;
    --tests) tests=1 ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done

# At most 4 parallel jobs unless WEB_JOBS asks for a number.
jobs=${WEB_JOBS:-$(nproc 2>/dev/null || echo 2)}
[ -z "${WEB_JOBS:-}" ] && [ "$jobs" -gt 4 ] && jobs=4
out=$root/build-web
deps=$out/deps
prefix=$deps/prefix
mkdir -p "$deps/src" "$prefix/include" "$prefix/lib"

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

# ---- packages -------------------------------------------------------------------------------
bash scripts/setup.sh
web_packages=(emscripten chromium dpkg-dev python3 gzip)
missing=()
for p in "${web_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "web: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Debian's emscripten runs its tools with node; the machine's node may not be Debian's, and
# node's own fetch breaks emscripten's loader of the .wasm file.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# ---- sources of SDL2, Bullet, FreeType, libogg and libvorbis --------------------------------
# `apt-get source` needs a deb-src entry; one is added for the download and removed after it.
fetch_sources() {
  local want=()
  [ -d "$deps/src/sdl2" ] || want+=(libsdl2)
  [ -d "$deps/src/bullet" ] || want+=(bullet)
  [ -d "$deps/src/freetype" ] || want+=(freetype)
  [ -d "$deps/src/libogg" ] || want+=(libogg)
  [ -d "$deps/src/libvorbis" ] || want+=(libvorbis)
  [ ${#want[@]} -eq 0 ] && return
  local list=/etc/apt/sources.list.d/haulage-web-src.sources
  local suite
  suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  echo "web: fetching the Debian sources of ${want[*]}"
  "${sudo_cmd[@]}" tee "$list" >/dev/null <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suite
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  local status=0
  local dl=$deps/src/download
  rm -rf "$dl" && mkdir -p "$dl"
  (
    cd "$dl"
    "${sudo_cmd[@]}" apt-get update -q >/dev/null
    apt-get source -q --download-only "${want[@]}" >/dev/null
  ) || status=$?
  "${sudo_cmd[@]}" rm -f "$list"
  "${sudo_cmd[@]}" apt-get update -q >/dev/null || true
  [ $status -eq 0 ] || { echo "web: apt-get source failed" >&2; exit 1; }
  for dsc in "$dl"/*.dsc; do
    local name
    name=$(basename "$dsc" | cut -d_ -f1)
    [ "$name" = libsdl2 ] && name=sdl2
    dpkg-source --no-check -x "$dsc" "$deps/src/$name" >/dev/null
  done
  rm -rf "$dl"
}

# Compiles the C or C++ files listed on stdin (paths relative to $1) into archive $2 with the
# flags that follow.
compile_archive() {
  local dir=$1 archive=$2
  shift 2
  local objs=$deps/obj/$(basename "$archive" .a)
  rm -rf "$objs" && mkdir -p "$objs"
  (cd "$dir" && xargs -P "$jobs" -I{} sh -c \
    'src="$1"; shift; obj="$0/$(echo "$src" | tr / _).o"; exec "$@" -c "$src" -o "$obj"' \
    "$objs" {} "$@")
  rm -f "$archive"
  emar rcs "$archive" "$objs"/*.o
}

# SDL's own CMake configure under emcmake takes minutes (each check runs emcc and node); the
# files of the emscripten back ends compile directly in seconds.
build_sdl2() {
  [ -f "$prefix/lib/libSDL2.a" ] && return
  echo "web: building SDL2 for the web"
  local s=$deps/src/sdl2
  (
    cd "$s"
    ls src/*.c src/atomic/*.c src/audio/*.c src/audio/emscripten/*.c src/audio/dummy/*.c \
      src/audio/disk/*.c src/cpuinfo/*.c src/events/*.c src/file/*.c \
      src/filesystem/emscripten/*.c src/haptic/SDL_haptic.c src/haptic/dummy/*.c \
      src/joystick/SDL_joystick.c src/joystick/SDL_gamecontroller.c src/joystick/controller_type.c \
      src/joystick/emscripten/*.c src/libm/*.c src/loadso/dlopen/*.c src/locale/SDL_locale.c \
      src/locale/emscripten/*.c src/misc/SDL_url.c src/misc/emscripten/*.c \
      src/power/SDL_power.c src/power/emscripten/*.c src/render/*.c src/render/software/*.c \
      src/render/opengles2/*.c src/sensor/SDL_sensor.c src/sensor/dummy/*.c src/stdlib/*.c \
      src/thread/SDL_thread.c src/thread/generic/*.c src/timer/SDL_timer.c src/timer/unix/*.c \
      src/video/*.c src/video/emscripten/*.c src/video/yuv2rgb/*.c src/hidapi/SDL_hidapi.c
  ) | compile_archive "$s" "$prefix/lib/libSDL2.a" emcc -O2 -Iinclude -Isrc \
      -Wno-deprecated-declarations -Wno-incompatible-pointer-types
  mkdir -p "$prefix/include/SDL2"
  cp "$s"/include/*.h "$prefix/include/SDL2/"
}

build_bullet() {
  [ -f "$prefix/lib/libLinearMath.a" ] && return
  echo "web: building Bullet for the web"
  local s=$deps/src/bullet/src
  local part
  for part in LinearMath BulletCollision BulletDynamics; do
    (cd "$s" && find "$part" -name '*.cpp') |
      compile_archive "$s" "$prefix/lib/lib$part.a" em++ -O2 -I. -Wno-unused-but-set-variable
  done
  mkdir -p "$prefix/include/bullet"
  (cd "$s" && find . -name '*.h' -print0 | xargs -0 cp --parents -t "$prefix/include/bullet")
}

# FreeType's own list of sources (its CMakeLists' BASE_SRCS, without bzip2, which its default
# options leave out) with its bundled zlib for compressed fonts.
build_freetype() {
  [ -f "$prefix/lib/libfreetype.a" ] && return
  echo "web: building FreeType for the web"
  local s=$deps/src/freetype
  printf '%s\n' src/autofit/autofit.c src/base/ftbase.c src/base/ftbbox.c src/base/ftbdf.c \
    src/base/ftbitmap.c src/base/ftcid.c src/base/ftdebug.c src/base/ftfstype.c \
    src/base/ftgasp.c src/base/ftglyph.c src/base/ftgxval.c src/base/ftinit.c src/base/ftmm.c \
    src/base/ftotval.c src/base/ftpatent.c src/base/ftpfr.c src/base/ftstroke.c \
    src/base/ftsynth.c src/base/ftsystem.c src/base/fttype1.c src/base/ftwinfnt.c \
    src/bdf/bdf.c src/cache/ftcache.c src/cff/cff.c src/cid/type1cid.c src/gzip/ftgzip.c \
    src/lzw/ftlzw.c src/pcf/pcf.c src/pfr/pfr.c src/psaux/psaux.c src/pshinter/pshinter.c \
    src/psnames/psnames.c src/raster/raster.c src/sdf/sdf.c src/sfnt/sfnt.c \
    src/smooth/smooth.c src/svg/svg.c src/truetype/truetype.c src/type1/type1.c \
    src/type42/type42.c src/winfonts/winfnt.c |
    compile_archive "$s" "$prefix/lib/libfreetype.a" emcc -O2 -DFT2_BUILD_LIBRARY -Iinclude
  rm -rf "$prefix/include/freetype2" && mkdir -p "$prefix/include/freetype2"
  cp -r "$s/include/." "$prefix/include/freetype2/"
}

# libogg and the decoding half of libvorbis (no encoder) for libvorbisfile.
build_vorbis() {
  [ -f "$prefix/lib/libvorbisfile.a" ] && return
  echo "web: building libogg and libvorbis for the web"
  local ogg=$deps/src/libogg vorbis=$deps/src/libvorbis
  mkdir -p "$prefix/include/ogg" "$prefix/include/vorbis"
  # What configure writes for a platform with <stdint.h> (wasm32 among them).
  cat >"$prefix/include/ogg/config_types.h" <<'EOF2'
#ifndef __CONFIG_TYPES_H__
#define __CONFIG_TYPES_H__
#include <stdint.h>
typedef int16_t ogg_int16_t;
typedef uint16_t ogg_uint16_t;
typedef int32_t ogg_int32_t;
typedef uint32_t ogg_uint32_t;
typedef int64_t ogg_int64_t;
typedef uint64_t ogg_uint64_t;
#endif
EOF2
  cp "$ogg"/include/ogg/ogg.h "$ogg"/include/ogg/os_types.h "$prefix/include/ogg/"
  cp "$vorbis"/include/vorbis/*.h "$prefix/include/vorbis/"
  printf '%s\n' src/bitwise.c src/framing.c |
    compile_archive "$ogg" "$prefix/lib/libogg.a" emcc -O2 -I"$prefix/include"
  printf '%s\n' lib/analysis.c lib/bitrate.c lib/block.c lib/codebook.c lib/envelope.c \
    lib/floor0.c lib/floor1.c lib/info.c lib/lookup.c lib/lpc.c lib/lsp.c lib/mapping0.c \
    lib/mdct.c lib/psy.c lib/registry.c lib/res0.c lib/sharedbook.c lib/smallft.c \
    lib/synthesis.c lib/window.c |
    compile_archive "$vorbis" "$prefix/lib/libvorbis.a" emcc -O2 -Ilib -I"$prefix/include" \
      -Wno-unused-but-set-variable
  echo lib/vorbisfile.c |
    compile_archive "$vorbis" "$prefix/lib/libvorbisfile.a" emcc -O2 -Ilib -I"$prefix/include"
}

build_gtest() {
  [ -f "$prefix/lib/libgtest.a" ] && return
  echo "web: building GoogleTest for the web"
  rm -rf "$deps/gtest"
  emcmake cmake -S /usr/src/googletest -B "$deps/gtest" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -Dgtest_disable_pthreads=ON -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_CXX_FLAGS="-fexceptions" >/dev/null
  cmake --build "$deps/gtest" -j"$jobs" >/dev/null
  cmake --install "$deps/gtest" >/dev/null
}

fetch_sources
build_sdl2
# nlohmann-json's headers are the same on every platform; the web build sees them alone, not the
# rest of the host's include folder. Copies keep their dates: fresh ones would rebuild the game.
mkdir -p "$prefix/include/nlohmann"
cp -rp /usr/include/nlohmann/. "$prefix/include/nlohmann/"
# So are stb's (PNG reading and writing, compiled into the game).
mkdir -p "$prefix/include/stb"
cp -p /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h "$prefix/include/stb/"
build_bullet
build_freetype
build_vorbis
[ $tests -eq 1 ] && build_gtest

# ---- the game -------------------------------------------------------------------------------
# Tests on with --tests; without it a build that has them keeps them (switching rebuilds all).
test_option=()
if [ $tests -eq 1 ]; then
  test_option=(-DHAULAGE_BUILD_TESTS=ON)
elif [ ! -f "$out/CMakeCache.txt" ]; then
  test_option=(-DHAULAGE_BUILD_TESTS=OFF)
fi
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/web/Toolchain.cmake" \
  -DHAULAGE_WEB_PREFIX="$prefix" "${test_option[@]}" -DHAULAGE_BUILD_BENCH=OFF \
  ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} \
  >/dev/null
targets=(haulage_site)
[ $tests -eq 1 ] && targets+=(all)
cmake --build "$out" -j"$jobs" --target "${targets[@]}"
echo "web: the site is in build-web/site/ ($(du -sh "$out/site" | cut -f1))"

if [ $serve -eq 1 ]; then
  addresses=$(hostname -I 2>/dev/null || true)
  echo "web: serving build-web/site/ on port $port; on a phone in the same network open:"
  for a in $addresses; do
    [[ "$a" == *:* ]] || echo "  http://$a:$port/"
  done
  echo "  (on this machine: http://127.0.0.1:$port/)"
  exec python3 -m http.server "$port" --bind 0.0.0.0 --directory "$out/site"
fi
