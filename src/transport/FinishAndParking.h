// Four small behaviours level designers put on vehicles and props: TruckWoring wins at a volume
// named "Destination"; stopCar holds its vehicle for 3 s in a "parkingcube"; Detection snaps its
// vehicle into place once it stands above "Parking"; DelItSelf makes its object rise.
#pragma once

#include "flow/SceneSwitches.h"
#include "host/core/Behaviour.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/physics/Physics.h"

class TruckWoring : public host::Behaviour {
  public:
    void OnTriggerEnter(host::Collider& other) override;

  private:
    transport::SceneSwitches switches_{*this};
};

class stopCar : public host::Behaviour {
  public:
    static constexpr float kHold = 3;

    void OnTriggerEnter(host::Collider& other) override;
    host::Routine delay();

    static void bind(host::Binder<stopCar>& b);

  private:
    transport::SceneSwitches switches_{*this};
};

class Detection : public host::Behaviour {
  public:
    static constexpr float kReach = 20;  // metres below the vehicle the probe looks

    host::Ref<host::Object> parking;     // shown once parked
    host::Ref<host::Object> parkingRef;  // the parking pose (x, z and rotation)
    bool status = false;                 // parked; nothing more happens

    void Update() override;

    static void bind(host::Binder<Detection>& b);

  private:
    void park();

    host::RaycastHit hit_;
    transport::SceneSwitches switches_{*this};
};

class DelItSelf : public host::Behaviour {
  public:
    static constexpr float kRisePerFrame = 0.1f;

    void Update() override;
};
