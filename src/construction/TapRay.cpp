// Tap ray casts of the construction scenes.
#include "construction/TapRay.h"

#include "host/input/Input.h"
#include "host/physics/Physics.h"
#include "host/render/Camera.h"

namespace construction {

// Builds a ray through the pointer and casts it in the camera's own scene; the null test comes
// first because the camera is dereferenced for both.
host::Collider* tappedCollider(const host::Camera* camera) {
    if (!camera || !host::input().getMouseButtonDown()) return nullptr;
    const host::Ray ray = camera->screenPointToRay(host::input().mousePosition());
    host::RaycastHit hit;
    if (!host::Physics::raycast(camera->scene(), ray, hit)) return nullptr;
    return hit.collider.get();
}

}  // namespace construction
