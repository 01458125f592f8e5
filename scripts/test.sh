#!/usr/bin/env bash
# Fresh machine to tested: installs what the build needs, builds, and runs every test; then the
# same tests again in a sanitizer build (clang), and a short run of each fuzz target. Each
# round's time is printed at its end ("test: ... took N s").
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
python3 tools/check_layers.py  # includes keep to README's table of libraries
jobs=$(nproc 2>/dev/null || echo 2)
# Precompiled headers are only cached with these (ccache is used when installed).
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
phase() {
    echo "test: $1 took $((SECONDS - start)) s"
    start=$SECONDS
}
start=$SECONDS

# Both builds compile their sources in batches of eight (a unity build): each batch reads the
# standard, JSON and GoogleTest headers once instead of once a file, which takes almost half the
# work off the Release build. The tests need no debug information; leaving it out saves a good
# part too.
unity_batch=8
UNITY_BUILD=ON UNITY_BATCH=$unity_batch BUILD_TYPE=Release CXXFLAGS_RELEASE="-O2 -DNDEBUG" \
    bash scripts/build.sh
phase "release build"
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 300
build/haulage --check
phase "release tests"

# One clang build for the second round: every test again under AddressSanitizer and
# UndefinedBehaviorSanitizer (any report ends the test that made it, and it fails), and the
# libFuzzer targets. Leak checking is on, except for the tests that open an OpenGL context:
# Mesa's driver leaks about 7 KB per context from code it has unloaded by exit, which leaves no
# stack frame that a suppression could name. Line tables are all the stack traces read.
echo "test: sanitizer and fuzz build (build-asan)"
CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only -DHAULAGE_FUZZ=ON \
    -DHAULAGE_BUILD_BENCH=OFF -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=$unity_batch \
    >/dev/null
cmake --build build-asan -j"$jobs"
phase "sanitizer build"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
asan="halt_on_error=1:abort_on_error=1:strict_string_checks=1"
opengl='^(host_rendergl|host_sdl|app_window|scenario)\.'
ASAN_OPTIONS="$asan:detect_leaks=1" \
    ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 600 -E "$opengl"
ASAN_OPTIONS="$asan:detect_leaks=0" \
    ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 600 -R "$opengl"
phase "sanitizer tests"

# Fuzzing: a bounded time for each target (see fuzz/README.md).
ASAN_OPTIONS="$asan:detect_leaks=1" bash fuzz/run.sh build-asan "${FUZZ_SECONDS:-20}"
phase "fuzzing"
# The browser build: node tests and headless Chromium. HAULAGE_TEST_WEB=0 ends the run before
# it, with the native part alone (as bench/README.md times it).
if [ "${HAULAGE_TEST_WEB:-1}" != 0 ]; then
    bash scripts/test-web.sh
    phase "browser tests"
fi
