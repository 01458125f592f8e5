// Fault lines and the tap ray of the menu screens.
#include "flow/MenuSupport.h"

#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/input/Input.h"
#include "host/render/Camera.h"

namespace flow_menu {

namespace {

std::string key(const host::Component& who, std::string_view field, std::string_view message) {
    return who.object().path() + '\n' + who.typeName() + '\n' + std::string(field) + '\n' +
           std::string(message);
}

}  // namespace

void FaultLog::report(const host::Component& who, std::string_view field,
                      std::string_view message) {
    if (!seen_.insert(key(who, field, message)).second) return;
    const host::Scene& scene = who.scene();
    std::string line = scene.sourceFile().empty() ? scene.name() : scene.sourceFile();
    line += ": " + who.object().path() + ": " + who.typeName();
    if (!field.empty()) line += "." + std::string(field);
    host::hostLog("scene", line + " " + std::string(message));
}

bool pointerHit(const host::Component& who, FaultLog& faults, host::Ray& ray,
                host::RaycastHit& hit) {
    host::Camera* cam = host::Camera::main(who.scene());
    if (!cam) {
        faults.report(who, "", "finds no enabled camera on an object tagged \"MainCamera\"");
        return false;
    }
    ray = cam->screenPointToRay(host::input().mousePosition());
    return host::Physics::raycast(who.scene(), ray, hit);
}

}  // namespace flow_menu
