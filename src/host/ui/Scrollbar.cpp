// Scrollbar value and the geometry of its handle.
#include "host/ui/Scrollbar.h"

#include <cmath>

#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UiSystem.h"

namespace host {

// Holds a bar's value and handle size as fractions, and turns a screen point into a value in two
// steps: alongBar finds how far along the bar the point lies, then valueAt allows for the handle's
// length and where it was held.
HOST_REGISTER_COMPONENT(Scrollbar, "Scrollbar");

void Scrollbar::bind(Binder<Scrollbar>& b) {
    b.field("interactable", &Scrollbar::interactable)
        .field("direction", &Scrollbar::direction)
        .field("value", &Scrollbar::value_)
        .field("size", &Scrollbar::size_)
        .field("onDrag", &Scrollbar::onDrag);
}

void Scrollbar::onAwake() {
    checkUiCalls(onDrag, *this, "onDrag");
}

bool Scrollbar::isDragging() const {
    const UiSystem* ui = scene().system<UiSystem>();
    return ui && ui->isDragging(*this);
}

// Used on reading as well as writing, since bind exposes the raw fields to scene data.
static float unit(float v) {
    return std::isnan(v) ? 0.0f : clamp01(v);
}

float Scrollbar::value() const {
    return unit(value_);
}
void Scrollbar::setValue(float v) {
    value_ = unit(v);
}
float Scrollbar::size() const {
    return unit(size_);
}
void Scrollbar::setSize(float s) {
    size_ = unit(s);
}

float Scrollbar::valueAt(float along, float grab) const {
    const float s = size();
    if (s >= 1) return value();  // the handle fills the bar: nowhere to go
    // The handle's centre travels from s/2 to 1 - s/2. With size 0.2, along 0.55 and grab 0.05,
    // this is 0.4 / 0.8 = 0.5.
    return unit((along - grab - s * 0.5f) / (1 - s));
}

bool Scrollbar::alongBar(Vector2 screenPoint, float& along) const {
    UiPlacement p = placementOf(object());
    Affine2 inv;
    // On failure `along` is left untouched.
    if (!p.canvas || !p.toScreen.inverse(inv)) return false;
    Vector2 local = inv.apply(screenPoint);
    Rect r = p.localRect();
    const bool horizontal = direction == ScrollbarDirection::LeftToRight ||
                            direction == ScrollbarDirection::RightToLeft;
    const float length = horizontal ? r.width : r.height;
    if (length <= 0) return false;
    float t = horizontal ? (local.x - r.x) / length : (local.y - r.y) / length;
    if (direction == ScrollbarDirection::RightToLeft ||
        direction == ScrollbarDirection::TopToBottom)
        t = 1 - t;
    // Not clamped: a point beyond the bar's ends gives less than 0 or more than 1, which valueAt
    // limits.
    along = t;
    return true;
}

}  // namespace host
