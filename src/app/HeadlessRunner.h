// The headless runner: the game with no window and no sound device, exactly 1/60 s a frame,
// driven and checked by a script.
#pragma once

#include "app/Options.h"

namespace app {

// Returns the process exit status: 0 every check held, 1 a check failed, 2 bad usage, an
// unreadable script or a scene that fails validation.
int runHeadless(const Options& options);

}  // namespace app
