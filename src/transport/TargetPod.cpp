// The guide arrow's turn towards its target.
#include "transport/TargetPod.h"

#include "host/core/Object.h"

// Looks up `arrowTarget` through the scene switches and turns towards its position, or leaves the
// rotation alone when there is none.
HOST_REGISTER_COMPONENT(TargetPod, "TargetPod");

void TargetPod::bind(host::Binder<TargetPod>& b) {
    b.field("arrowTarget", &TargetPod::arrowTarget);
}

void TargetPod::Update() {
    host::Object* target = switches_.get(arrowTarget);
    if (!target) return;
    const host::Vector3 at = target->transform().position();
    // At the target's own position there is no direction to look along, so the last rotation
    // stays.
    if (host::distance(at, transform().position()) > 1e-5f) transform().lookAt(at);
}
