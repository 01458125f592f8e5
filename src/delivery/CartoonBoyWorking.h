// The pizza boy's delivery story. For now it holds only the flag the boy's joystick walker reads:
// whether he is carrying a pizza box. The flag is shared by the whole program and outlives the
// scene.
#pragma once

#include "host/core/Behaviour.h"

class CartoonBoyWorking : public host::Behaviour {
  public:
    static inline bool pizzawalk = false;
};
