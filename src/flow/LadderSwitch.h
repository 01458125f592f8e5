// A menu button's way into another ladder of missions (pizza delivery, horses, excavator,
// flight) and back: open() loads the ladder named `ladder` beside the game's and its scene 0.
#pragma once

#include <string>

#include "host/core/Behaviour.h"
#include "host/core/Registry.h"

class LadderSwitch : public host::Behaviour {
  public:
    std::string ladder;  // "pizza", "horse", "excavator", "air"; "game" for the car carrier's

    void open();

    static void bind(host::Binder<LadderSwitch>& b);
};
