#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Haulage needs.
# Idempotent: refreshes the package lists only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev libsdl2-dev nlohmann-json3-dev
  # the asset codecs: stb (PNG), FreeType (fonts), libvorbisfile (Ogg Vorbis)
  libstb-dev libfreetype-dev libvorbis-dev
  libgl-dev libgles-dev
  # Mesa's OpenGL (software on machines without a GPU) and EGL for the offscreen driver
  libegl1 libegl-mesa0 libgl1-mesa-dri libglx-mesa0
  fonts-dejavu-core
  # clang and its runtimes for the libFuzzer targets; llvm for readable sanitizer stack traces
  clang libclang-rt-14-dev llvm
  # the check of the libraries' include directions, and the scene generators' checks
  python3
  # the compiler cache: builds of sources compiled before (CI, other checkouts) take the objects
  ccache
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
