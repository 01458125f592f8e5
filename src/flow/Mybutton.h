// 3D buttons: a control is an object with a collider, and a tap is on it when the ray from a
// camera through the pointer hits that collider first.
#pragma once

#include <memory>

#include "host/core/Behaviour.h"
#include "host/core/Ray.h"
#include "host/core/Registry.h"
#include "host/physics/Physics.h"

namespace host {
class Camera;
}

class Mybutton : public host::Behaviour {
  public:
    // Scratch of the last test (the shared instance's are the ones the static tests use).
    host::Ray ray;
    host::RaycastHit hit;

    // The shared, unattached instance; every Mybutton that starts puts a fresh one here.
    static inline std::unique_ptr<Mybutton> mybutton;

    // Whether the ray from the main camera through the pointer hits `button` first. Pointer
    // buttons are not looked at: callers test for a press themselves.
    static bool HitChecker(const host::Object* button);
    // The same through `hcamera`.
    static bool HitChecker(const host::Object* button, const host::Camera* hcamera);

    void Start() override;

  private:
    bool cameraReported_ = false;  // on the shared instance: once per scene's Mybutton
};
