// What widgets that take taps share (buttons, scrollbars): they answer only while interactable,
// enabled and on an active object.
#pragma once

#include "host/core/Component.h"

namespace host {

class Selectable : public Component {
  public:
    bool interactable = true;

    bool isInteractable() const { return interactable && isActiveAndEnabled(); }
};

}  // namespace host
