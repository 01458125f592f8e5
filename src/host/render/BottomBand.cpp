// The street-front band: sized once, when the scene wakes.
#include "host/render/BottomBand.h"

#include <algorithm>
#include <cmath>

#include "host/core/Object.h"

namespace host {

HOST_REGISTER_COMPONENT(BottomBand, "BottomBand");

void BottomBand::bind(Binder<BottomBand>& b) {
    b.field("height", &BottomBand::height);
}

void BottomBand::Awake() {
    Transform& t = transform();
    const Transform* parent = t.parent();
    if (!parent || height <= 0) return;
    const float parentHeight = std::fabs(parent->lossyScale().y);
    if (parentHeight <= 0) return;
    // In the parent's units: the parent box runs from -0.5 to 0.5.
    const float share = std::min(height / parentHeight, 1.0f);
    Vector3 scale = t.localScale(), position = t.localPosition();
    scale.y = share;
    position.y = -0.5f + 0.5f * share;
    t.setLocalScale(scale);
    t.setLocalPosition(position);
}

}  // namespace host
