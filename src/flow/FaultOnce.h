// The level-cycle behaviours report scene-data faults through the runtime's once-only log.
#pragma once

#include "host/core/SceneFault.h"

using FaultOnce = host::FaultOnce;
