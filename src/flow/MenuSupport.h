// What the menu screens share: scene-data fault lines that name the scene, the object and the
// field (each written once per behaviour), and the tap ray from the main camera.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "host/core/Component.h"
#include "host/physics/Physics.h"
#include "host/physics/Ray.h"

namespace flow_menu {

// Remembers which faults a behaviour has already reported, so a per-frame check logs once.
class FaultLog {
  public:
    // "scene: <file>: <object path>: <Type>.<field> <message>"; the scene's name stands in
    // for the file of a scene built in code.
    void report(const host::Component& who, std::string_view field, std::string_view message);

  private:
    std::set<std::string> seen_;
};

// Casts a ray from the scene's main camera through the pointer; `ray` and `hit` are the
// cast's. False without a hit, or (reported once through `faults`) without a main camera.
bool pointerHit(const host::Component& who, FaultLog& faults, host::Ray& ray,
                host::RaycastHit& hit);

}  // namespace flow_menu
