// The windowed front end: the game in a desktop window with sound, mouse, keyboard and touch,
// on real frame time (or 1/60 s a frame when a script or a screenshot fixes the frames).
#pragma once

#include "app/Options.h"

namespace app {

// Returns the exit status: 0 (every check held), 1 (a check failed), 2 (bad usage, no display,
// no OpenGL 3.3, a scene that fails validation, a screenshot that could not be saved).
int runWindowed(const Options& options);

}  // namespace app
