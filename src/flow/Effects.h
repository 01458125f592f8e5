// The game's small effects, started where something happens: sparks and dust where a vehicle
// crashes, a fireball's sparks and smoke where a plane blows up. Drawing only: nothing of the
// game reads them.
#pragma once

#include "host/core/Math.h"

namespace host {
class Scene;
}

namespace flow {

// At the point of the crash; `normal` points away from what was struck.
void crashEffect(host::Scene& scene, host::Vector3 point, host::Vector3 normal);
void explosionEffect(host::Scene& scene, host::Vector3 point);

}  // namespace flow
