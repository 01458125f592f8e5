#!/usr/bin/env bash
# The browser build's tests: builds the web target with its tests (scripts/web.sh --tests), runs
# the unit and scenario tests under node, checks that the web build prints what the native build
# prints (log lines, the autopilot's lines, a scene dump), and runs the browser test in headless
# Chromium (tests/web/browser_test.mjs; screenshots in build/screens-web).
#
# The native programs it compares with and checks pixels by come from build/ (scripts/test.sh
# builds them first; when missing, this builds just those targets there).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4
t0=$(date +%s)
step() { echo "test-web: $* ($(($(date +%s) - t0)) s)"; }

WEB_JOBS=$jobs bash scripts/web.sh --tests
step "web build done"

# ---- native programs: the game to compare with, the pixel checker, the float table ----------
if [ ! -x build/haulage ] || [ ! -x build/tests/scenarios/haulage_pixel_check ]; then
  [ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j"$jobs" --target haulage haulage_pixel_check
fi
c++ -std=c++20 -O2 tests/web/float_table.cpp -o build-web/float_table
build-web/float_table build-web/float_table.txt

# ---- unit and scenario tests under node -------------------------------------------------------
# Native-only (cmake/web/native_only.txt says why for each): they need a window and OpenGL,
# fork or exec, which a program under node has not.
native_only=$(grep -v '^#' cmake/web/native_only.txt | cut -d' ' -f1 | grep . | paste -sd'|')
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
ctest --test-dir build-web --output-on-failure -j"$jobs" --timeout 600 -E "^($native_only)"
step "node tests done"

# ---- the same text as the native build --------------------------------------------------------
same_output() {
  local name=$1
  shift
  local native web
  native=$(cd tests/scenarios && ../../build/haulage "$@" 2>&1) || true
  web=$(cd tests/scenarios && ../../build-web/haulage.js "$@" 2>&1) || true
  if [ "$native" != "$web" ]; then
    echo "test-web: $name: the web build prints something else than the native build:"
    diff <(echo "$native") <(echo "$web") | head -20
    return 1
  fi
  echo "test-web: $name: same $(echo "$native" | wc -l) lines as the native build"
}
# The autopilot's run of every level: the same levels won or lost, with the same crashes and
# stars. A level's finishing frame may move by a few frames: seen on 5 of the 15 levels (1 to 4
# frames of 6,000 to 13,000), the same few frames by which those levels move natively when they
# run after other levels in one process rather than alone. A long drive through traffic carries
# the smallest difference in a float along to the finish.
same_autoplay() {
  local native web
  native=$(cd tests/scenarios && ../../build/haulage --headless --quiet --autoplay all 2>&1) || true
  web=$(cd tests/scenarios && ../../build-web/haulage.js --headless --quiet --autoplay all 2>&1) || true
  if ! python3 - <(echo "$native") <(echo "$web") <<'PY'
import re, sys
line = re.compile(r"autoplay: (\S+) \(scene (\d+)\): won in (\d+) frames \([0-9.]+ s\), (.*)$")
def runs(path):
    out = []
    for text in open(path).read().splitlines():
        m = line.match(text)
        out.append((m.group(1), m.group(2), int(m.group(3)), m.group(4)) if m else (text,))
    return out
native, web = runs(sys.argv[1]), runs(sys.argv[2])
def alike(a, b):
    if len(a) != len(b) or len(a) == 1:
        return a == b
    return a[:2] == b[:2] and a[3] == b[3] and abs(a[2] - b[2]) <= max(10, a[2] // 500)
bad = [(a, b) for a, b in zip(native, web) if not alike(a, b)]
for a, b in bad:
    print("  native:", a, "\n  web:   ", b)
sys.exit(1 if bad or len(native) != len(web) else 0)
PY
  then
    echo "test-web: autoplay of every level: the web build plays otherwise than the native build"
    return 1
  fi
  echo "test-web: autoplay of every level: the same $(echo "$native" | wc -l) results as the native build"
}
same_autoplay
same_output "a first session's log and final scene" --headless \
  --script flow/full_walk.script --dump
step "native comparison done"

# ---- the browser --------------------------------------------------------------------------------
node tests/web/browser_test.mjs build-web/site build/screens-web \
  build/tests/scenarios/haulage_pixel_check tests/scenarios/screens/main_menu.checks
step "browser test done"
