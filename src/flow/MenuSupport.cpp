// Fault lines and the tap ray of the menu screens.
#include "flow/MenuSupport.h"

#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/input/Input.h"
#include "host/render/Camera.h"

namespace flow_menu {

// Turns the pointer position into a ray and casts it in the scene of the asking component. The ray
// is updated even when nothing is hit; without a camera both outputs keep their old values.
bool pointerHit(const host::Component& who, host::FaultOnce& faults, host::Ray& ray,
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
