// Once-only scene-data reports.
#include "flow/FaultOnce.h"

#include <algorithm>

#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"

// Logs a fault once for each pair of field and message, remembering the pair in reported_ so that
// a call made every frame writes one line. The component is not in the key, so components sharing
// one FaultOnce also share its memory.
void FaultOnce::report(const host::Component& component, std::string_view field,
                       std::string_view message) {
    std::string key = std::string(field) + "\n" + std::string(message);
    if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return;
    reported_.push_back(std::move(key));
    const host::Scene& scene = component.scene();
    const std::string& where = scene.sourceFile().empty() ? scene.name() : scene.sourceFile();
    host::hostLog("scene", where + ": " + component.object().path() + ": " + component.typeName() +
                               "." + std::string(field) + " " + std::string(message));
}
