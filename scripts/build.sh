#!/usr/bin/env bash
# Configures and builds Haulage into ./build (Release with debug info by default; BUILD_TYPE and
# CXXFLAGS_RELEASE choose otherwise; UNITY_BUILD=ON compiles the sources in batches, as the test
# run does).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
extra=()
[ -n "${CXXFLAGS_RELEASE:-}" ] && extra+=("-DCMAKE_CXX_FLAGS_RELEASE=$CXXFLAGS_RELEASE")
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
    -DCMAKE_UNITY_BUILD="${UNITY_BUILD:-OFF}" -DCMAKE_UNITY_BUILD_BATCH_SIZE="${UNITY_BATCH:-8}" \
    "${extra[@]}" >/dev/null
cmake --build build -j"$jobs"
