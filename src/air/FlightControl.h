// How the player flies the plane: a steady forward speed, the nose raised or lowered and the
// heading turned by the on-screen buttons, the arrow keys or the phone's tilt. The plane keeps
// its wings level. It hangs where it is until its controls panel shows (the level's start), and
// stops flying for good once something makes its rigid body kinematic (a crash freezes it).
#pragma once

#include "host/core/Behaviour.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/core/SceneFault.h"
#include "host/ui/Button.h"

namespace host {
class Rigidbody;
}

class FlightControl : public host::Behaviour {
  public:
    float speed = 30;      // metres per second along the nose
    float pitchRate = 30;  // degrees per second while climb or dive is held
    float turnRate = 40;   // degrees per second while left or right is held
    float maxPitch = 35;   // the nose never goes further up or down than this
    // Tilt beyond this (in g, sideways for turning, towards or away for pitch) steers as a held
    // button does; 0 switches tilt steering off.
    float tiltThreshold = 0.25f;
    host::Ref<host::Button> climb, dive, left, right;
    host::Ref<host::Button> fire;      // optional: shoots a copy of `bullet`
    host::Ref<host::Object> bullet;    // the shot template, an inactive object of the scene
    host::Ref<host::Object> controls;  // optional: the plane waits until this panel shows

    void Start() override;
    void Update() override;

    // Degrees: the nose above the horizon, and the compass heading (0 along +z, 90 along +x).
    float pitch() const { return pitch_; }
    float heading() const { return heading_; }
    // The plane flies this frame: its controls show and its body is not frozen.
    bool flying() const;

    static void bind(host::Binder<FlightControl>& b);

  private:
    struct Steer {
        float turn = 0;   // -1 left, +1 right
        float climb = 0;  // -1 dive, +1 climb
    };
    Steer readSteer() const;
    host::Rigidbody* body();
    void shoot();

    float pitch_ = 0, heading_ = 0;
    bool fireWasDown_ = false;
    host::FaultOnce faults_;
};
