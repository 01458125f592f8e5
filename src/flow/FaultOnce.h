// Scene-data problems of the level-cycle behaviours: each problem is written once, naming the
// scene file (or the scene's name), the object's path and the field, and the action is skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/core/Component.h"

class FaultOnce {
  public:
    // "scene: <file>: <path>: <Type>.<field> <message>" (without a field: "<Type> <message>"),
    // the first time this problem comes up.
    void report(const host::Component& component, std::string_view field, std::string_view message);
    void notSet(const host::Component& component, std::string_view field) {
        report(component, field, "is not set");
    }

  private:
    std::vector<std::string> reported_;
};
