// On the dialog host of the excavator levels: hands the touch-pad controls and the steering
// wheel over to the dumper once the excavator has filled it.
#pragma once

#include <vector>

#include "host/core/Behaviour.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/core/SceneFault.h"

class VehicleController : public host::Behaviour {
  public:
    std::vector<host::Ref<host::Object>> exc;  // vehicles with CarController and Rotation
    host::Ref<host::Object> dumper;
    host::Ref<host::Object> excavator1;

    // Every vehicle of `exc` but the chosen one ("choice") loses its controls; the dumper gets
    // its own, released to physics and in forward gear.
    void ChangeCar();
    // `a` is not used: the message carries no argument.
    void ApplyBreaks(bool a);

    static void bind(host::Binder<VehicleController>& b);

  private:
    void disableControls(std::size_t j);
    void brakeMessage(const host::Ref<host::Object>& target);

    host::FaultOnce faults_;
};
