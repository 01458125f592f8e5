// Scene-data fault lines.
#include "host/core/SceneFault.h"

#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"

namespace host {

// Turns a component, a field name and a message into one line of text and logs it under a module
// name. FaultOnce::report puts a set of seen keys in front of that path, so the first of several
// equal faults is logged and the rest are dropped.
std::string sceneFaultText(const Component& where, std::string_view field,
                           std::string_view message) {
    const Scene& scene = where.scene();
    std::string line = scene.sourceFile().empty() ? scene.name() : scene.sourceFile();
    line += ": " + where.object().path() + ": " + where.typeName();
    if (!field.empty()) line += "." + std::string(field);
    return line + " " + std::string(message);
}

void reportSceneFault(const Component& where, std::string_view field, std::string_view message,
                      std::string_view module) {
    hostLog(module, sceneFaultText(where, field, message));
}

void FaultOnce::report(const Component& where, std::string_view field, std::string_view message) {
    // The scene is not part of the key, so equal faults in two scenes count as one here.
    std::string key = where.object().path() + '\n' + where.typeName() + '\n' + std::string(field) +
                      '\n' + std::string(message);
    if (!seen_.insert(std::move(key)).second) return;
    reportSceneFault(where, field, message, module_);
}

}  // namespace host
