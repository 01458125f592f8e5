#!/usr/bin/env bash
# Regenerates the screenshots (docs/screenshots by default): every level of the game's ladder at
# its start and half-way through the autopilot's winning run, every ladder's main menu, the level
# list, a result dialog, and the first level of each mission ladder half-way, taken in a window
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

# Half-way through the autopilot's run of LEVEL of LADDER, saved as OUT.
half_way() {
    local ladder=$1 level=$2 shot=$3 line frames
    line=$("$game" --headless --quiet --ladder "$ladder" --autoplay "$level")
    frames=$(sed -n 's/.*: won in \([0-9]*\) frames.*/\1/p' <<<"$line")
    [ -n "$frames" ] || { echo "screenshots: $line" >&2; exit 1; }
    "$game" --quiet --ladder "$ladder" --autoplay "$level" --screen "$size" \
        --frames $((frames / 2)) --prefs "$work/prefs.txt" --screenshot "$shot"
}

# The menus, a few seconds into their showcase's turn.
for ladder in game pizza horse excavator air; do
    "$game" --quiet --ladder "$ladder" --screen "$size" --frames 240 --prefs "$work/prefs.txt" \
        --screenshot "$out/menu-$ladder.png"
done
"$game" --quiet --scene levelselection --screen "$size" --frames 30 --prefs "$work/prefs.txt" \
    --screenshot "$out/level-list.png"
# Level 1 won: the success dialog over the town.
printf '10 tap %d %d\n60 call "Main Camera" GameDialogs Dia_Success\n' \
    $((${size%x*} / 2)) $((${size#*x} * 150 / 720)) >"$work/dialog.script"
"$game" --quiet --scene level1 --screen "$size" --script "$work/dialog.script" --frames 140 \
    --prefs "$work/prefs.txt" --screenshot "$out/dialog-success.png"
for ladder in pizza horse excavator air; do
    half_way "$ladder" level1 "$out/$ladder-level1-mid.png"
done
echo "screenshots: menus, level list, dialog and the mission ladders"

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
