// Show pieces that keep moving or sounding: tyres and props turned a fixed angle every frame,
// the bike's tyres switched with the vehicle's driving state, and a sound restarted every frame.
#pragma once

#include "host/core/Behaviour.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/core/SceneFault.h"

// Turns its object by a fixed angle about one local axis once a frame. The step is per frame,
// not per second: it ignores the time scale, so the props keep turning under the dialogs.
class FrameSpinner : public host::Behaviour {
  public:
    void Update() override;

    host::Vector3 axis() const { return axis_; }
    float degreesPerFrame() const { return degrees_; }

  protected:
    FrameSpinner(host::Vector3 axis, float degreesPerFrame)
        : axis_(axis),
          degrees_(degreesPerFrame),
          turn_(host::Quaternion::angleAxis(degrees_, axis_)) {}

  private:
    host::Vector3 axis_;
    float degrees_;
    host::Quaternion turn_;  // a frame's turn, the same every frame
};

// Turns its object about its local y axis at a steady rate of real time, so a menu's showcase
// keeps turning under a time scale of 0 and at any frame rate.
class Turntable : public host::Behaviour {
  public:
    float degreesPerSecond = 6;

    void Update() override;
    static void bind(host::Binder<Turntable>& b);
};

class tyrerotate : public FrameSpinner {
  public:
    tyrerotate() : FrameSpinner({0, 0, 1}, 10) {}
};

class tyrerotate1 : public FrameSpinner {
  public:
    tyrerotate1() : FrameSpinner({1, 0, 0}, 10) {}
};

class cuberotatecamera : public FrameSpinner {
  public:
    cuberotatecamera() : FrameSpinner({0, 1, 0}, 0.8f) {}
};

// Spins the bike's three tyres only while the vehicle's wheels are turning.
class rotateBikeTyres : public host::Behaviour {
  public:
    host::Ref<host::Object> fTyre1;
    host::Ref<host::Object> fTyre2;
    host::Ref<host::Object> bTyre;

    void Update() override;

    static void bind(host::Binder<rotateBikeTyres>& b);

  private:
    void setSpinning(const host::Ref<host::Object>& tyre, bool on);

    host::FaultOnce faults_;
};

// Starts its object's sound over every frame.
class s : public host::Behaviour {
  public:
    void Update() override;

  private:
    host::FaultOnce faults_;
};
