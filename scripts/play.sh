#!/usr/bin/env bash
# Fresh machine to playing: installs what the build needs, builds, and starts the game in a
# window. With no display (a server, a container) it runs the game headless for 600 frames
# instead and says so. Extra arguments go to the game (see `build/haulage --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ] &&
    [[ " $* " != *" --headless "* ]]; then
    echo "play: no display here, so the game runs headless for 600 frames (its log below)."
    echo "play: on a desktop this opens a window; SDL_VIDEODRIVER=offscreen draws without one."
    exec ./build/haulage --headless --frames 600 "$@"
fi
exec ./build/haulage "$@"
