// `haulage --headless --autoplay [LEVEL|all]`: the game plays its own levels through the
// on-screen buttons, one line per level: won or lost, frames, crashes.
#pragma once

#include "app/Options.h"

namespace app {

// Returns 0 when every level was won, 1 when one was lost, 2 on bad usage or a broken scene.
int runAutoplay(const Options& options);

// For the window's autopilot: reads the ladder and opens the one level `options.autoplay`
// names as the start scene. Returns -1 when it is running, else the exit status.
int openAutoplayLevel(const Options& options);

}  // namespace app
