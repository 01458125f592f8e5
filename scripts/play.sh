#!/usr/bin/env bash
# Fresh machine to playing: installs what the build needs, builds, and starts the game.
# Extra arguments go to the game (see `build/haulage --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
exec ./build/haulage "$@"
