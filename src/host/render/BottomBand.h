// Keeps its object a band of a set height in metres along the bottom of its parent box (a
// building's street front under floors of windows), however tall the parent is scaled.
#pragma once

#include "host/core/Behaviour.h"
#include "host/core/Registry.h"

namespace host {

class BottomBand : public Behaviour {
  public:
    float height = 3;  // metres; a parent lower than that is covered whole

    void Awake() override;

    static void bind(Binder<BottomBand>& b);
};

}  // namespace host
