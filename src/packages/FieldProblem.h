// Scene-data problems that the packages find when their components wake up: one log line that
// names the file, the object path and the field, so a level designer can find it.
#pragma once

#include <string_view>

#include "host/core/Component.h"

namespace packages {

// "<module>: <file>: <object path>: <Type>.<field>: <message>"; without a field, the problem
// is the object's ("<Type>: <message>").
void reportField(std::string_view module, const host::Component& component, std::string_view field,
                 std::string_view message);

}  // namespace packages
