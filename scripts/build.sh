#!/usr/bin/env bash
# Configures and builds Haulage into ./build (Release with debug info by default; BUILD_TYPE and
# CXXFLAGS_RELEASE choose otherwise).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
extra=()
[ -n "${CXXFLAGS_RELEASE:-}" ] && extra+=("-DCMAKE_CXX_FLAGS_RELEASE=$CXXFLAGS_RELEASE")
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "${extra[@]}" >/dev/null
cmake --build build -j"$jobs"
