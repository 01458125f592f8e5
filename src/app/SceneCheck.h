// `haulage --check [LADDER]`: every scene of every ladder (or of one) read, checked and built
// without running, each problem printed as the scene loader reports it.
#pragma once

#include "app/Options.h"

namespace app {

// Returns 0 when every ladder and scene is clean, 2 when any problem was found.
int runCheck(const Options& options);

}  // namespace app
