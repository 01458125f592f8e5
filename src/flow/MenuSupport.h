// What the menu screens share: the tap ray from the main camera.
#pragma once

#include "host/core/Component.h"
#include "host/core/Ray.h"
#include "host/core/SceneFault.h"
#include "host/physics/Physics.h"

namespace flow_menu {

// Casts a ray from the scene's main camera through the pointer; `ray` and `hit` are the
// cast's. False without a hit, or (reported once through `faults`) without a main camera.
bool pointerHit(const host::Component& who, host::FaultOnce& faults, host::Ray& ray,
                host::RaycastHit& hit);

}  // namespace flow_menu
