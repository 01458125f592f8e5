// The goal watcher of a vehicle with a rigid body: the object named "truckDesCube" entering its
// trigger volume stops the vehicle and wins the level 2 s later.
#pragma once

#include "host/core/Behaviour.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/core/Routine.h"
#include "host/core/SceneFault.h"

class PlaneController : public host::Behaviour {
  public:
    static constexpr float kSuccessWait = 2;

    host::Ref<host::Object> des;  // the goal marker, hidden on arrival

    void OnTriggerEnter(host::Collider& other) override;
    host::Routine showSuccessDailog();

    bool arrived() const { return arrived_; }

    static void bind(host::Binder<PlaneController>& b);

  private:
    bool arrived_ = false;  // one arrival per vehicle: a second goal cube changes nothing
    host::FaultOnce faults_;
};
