#!/usr/bin/env bash
# The phone version: builds the game for the browser (WebAssembly, WebGL 2) into build-web/ and
# writes build-web/site/, a folder that any static web server can serve as it is.
#
#   bash scripts/web.sh                 install what it needs, build, write build-web/site/
#   bash scripts/web.sh --serve [PORT]  the same, then serve the site on every address of this
#                                       machine (port 8080 by default) for a phone on the network
#   bash scripts/web.sh --tests         also build the unit and scenario tests for node
#
# SDL2 and Bullet come from Debian's own source packages and GoogleTest from /usr/src/googletest,
# built once for the web and kept in build-web/deps/ (remove that folder to build them again).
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

jobs=${WEB_JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" -gt 4 ] && jobs=4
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

# ---- sources of SDL2 and Bullet -------------------------------------------------------------
# `apt-get source` needs a deb-src entry; one is added for the download and removed after it.
fetch_sources() {
  local want=()
  [ -d "$deps/src/sdl2" ] || want+=(libsdl2)
  [ -d "$deps/src/bullet" ] || want+=(bullet)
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
# rest of the host's include folder.
mkdir -p "$prefix/include/nlohmann"
cp -r /usr/include/nlohmann/. "$prefix/include/nlohmann/"
build_bullet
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
