// What the air missions share when they end a level: the dialog host they report to.
#pragma once

#include "host/core/Behaviour.h"
#include "host/core/SceneFault.h"

class GameDialogs;

namespace air {

// The GameDialogs on the active object tagged "MainCamera", looked up now; null (reported once
// through `faults`) when the scene has no such host.
GameDialogs* dialogHost(const host::Behaviour& self, host::FaultOnce& faults);

}  // namespace air
