#!/usr/bin/env bash
# Regenerates the level screenshots (docs/screenshots by default): every level of the game's
# ladder at its start and half-way through the autopilot's winning run, taken in a window
# without a display. The autopilot first plays each level headless to learn how long its run
# takes, then plays it again in the window up to the frame of each picture.
#
#   bash scripts/screenshots.sh [OUT_DIR]        SCREEN=WxH for another size (default 640x360)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshots}
size=${SCREEN:-640x360}
start_frame=150  # the intro gone and the first vehicle under way
game=build/haulage
[ -x "$game" ] || bash scripts/build.sh
mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

levels=$(grep -o '"name": *"level[0-9]*"' scenes/ladder.json | grep -o 'level[0-9]*')
for level in $levels; do
    line=$("$game" --headless --quiet --autoplay "$level")
    frames=$(sed -n 's/.*: won in \([0-9]*\) frames.*/\1/p' <<<"$line")
    if [ -z "$frames" ]; then
        echo "screenshots: $line" >&2
        echo "screenshots: $level is not won by the autopilot; no pictures of it" >&2
        exit 1
    fi
    mid=$((frames / 2))
    for shot in "start:$start_frame" "mid:$mid"; do
        name=${shot%%:*} frame=${shot#*:}
        "$game" --quiet --autoplay "$level" --screen "$size" --frames "$frame" \
            --prefs "$work/prefs.txt" --screenshot "$out/$level-$name.png"
    done
    echo "screenshots: $level at frames $start_frame and $mid of $frames"
done
