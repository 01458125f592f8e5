// A cosmetic turner: keeps its object turning about its vertical axis in game time.
#pragma once

#include "host/core/Behaviour.h"
#include "host/core/Registry.h"

class rotationexcavator : public host::Behaviour {
  public:
    static constexpr float kDegreesPerSecond = 18;

    void Update() override;
};
