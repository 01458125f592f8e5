// How a 3D menu button answers a finger: while the pointer is held on its collider, its look
// (the `face` object and everything under it) shrinks a little and darkens, and comes back
// when the finger lifts or slides off. Only the look moves: the collider stays as it is.
#pragma once

#include <vector>

#include "host/core/Behaviour.h"
#include "host/core/Math.h"
#include "host/core/Ray.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/core/SceneFault.h"
#include "host/physics/Physics.h"

namespace host {
class Renderer;
}

class PressLook : public host::Behaviour {
  public:
    host::Ref<host::Object> face;
    float pressedScale = 0.94f;
    host::Color pressedTint{0.75f, 0.75f, 0.75f, 1};

    void Start() override;
    void Update() override;
    bool isPressed() const { return pressed_; }

    static void bind(host::Binder<PressLook>& b);

  private:
    void show(bool pressed);

    struct Look {
        host::Renderer* renderer;
        host::Color color;
    };
    std::vector<Look> looks_;
    host::Vector3 faceScale_{1, 1, 1};
    bool pressed_ = false;
    host::Ray ray_;
    host::RaycastHit hit_;
    host::FaultOnce faults_;
};
