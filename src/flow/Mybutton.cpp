// The 3D button test and its shared scratch instance.
#include "flow/Mybutton.h"

#include <string>

#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/input/Input.h"
#include "host/render/Camera.h"

HOST_REGISTER_COMPONENT(Mybutton, "Mybutton");
HOST_PROCESS_STATE(Mybutton::mybutton.reset());

namespace {

bool missingReported = false;
HOST_PROCESS_STATE(missingReported = false);

void report(const host::Object& button, const std::string& what) {
    const host::Scene& scene = button.scene();
    const std::string& file = scene.sourceFile().empty() ? scene.name() : scene.sourceFile();
    host::hostLog("scene", file + ": " + button.path() + ": " + what);
}

// The scratch instance, or null after reporting (once a process) that no scene carried one.
Mybutton* scratch(const host::Object& button) {
    if (Mybutton::mybutton) return Mybutton::mybutton.get();
    if (!missingReported) {
        missingReported = true;
        report(button, "Mybutton.HitChecker finds no started Mybutton; the scene needs one");
    }
    return nullptr;
}

}  // namespace

void Mybutton::Start() {
    mybutton = std::make_unique<Mybutton>();
}

bool Mybutton::HitChecker(const host::Object* button) {
    // No object is ever the null button, so there is nothing to cast for.
    if (!button) return false;
    return HitChecker(button, host::Camera::main(button->scene()));
}

bool Mybutton::HitChecker(const host::Object* button, const host::Camera* hcamera) {
    if (!button) return false;
    Mybutton* shared = scratch(*button);
    if (!shared) return false;
    if (!hcamera) {
        if (!shared->cameraReported_) {
            shared->cameraReported_ = true;
            report(*button,
                   "Mybutton.HitChecker has no camera to cast from (no enabled camera "
                   "on an active object tagged \"MainCamera\", or none given)");
        }
        return false;
    }
    shared->ray = hcamera->screenPointToRay(host::input().mousePosition());
    shared->hit = {};
    if (!host::Physics::raycast(hcamera->scene(), shared->ray, shared->hit)) return false;
    return shared->hit.object() == button;
}
