// Scene-data problem lines of the packages.
#include "packages/FieldProblem.h"

#include <string>

#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"

namespace packages {

// Builds one log line from the scene's source file, the object's path, the component's type and
// the field, and logs it under the module's name. An empty file or field drops out together with
// its separator.
void reportField(std::string_view module, const host::Component& component, std::string_view field,
                 std::string_view message) {
    const std::string& file = component.scene().sourceFile();
    std::string line = file.empty() ? std::string() : file + ": ";
    line += component.object().path() + ": " + component.typeName();
    if (!field.empty()) line += "." + std::string(field);
    line += ": " + std::string(message);
    host::hostLog(module, line);
}

}  // namespace packages
