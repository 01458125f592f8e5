// Canvas scaling and registration.
#include "host/ui/Canvas.h"

#include <cmath>

#include "host/core/Object.h"
#include "host/render/Screen.h"
#include "host/ui/UiSystem.h"

namespace host {

// Turns the screen size and the reference resolution into one positive scale, from which the
// canvas's own size and the placement of the widgets below it follow.
HOST_REGISTER_COMPONENT(Canvas, "Canvas");

void Canvas::bind(Binder<Canvas>& b) {
    b.field("sortingOrder", &Canvas::sortingOrder)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

float Canvas::scaleFactor() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Log2 needs positive ratios and size() divides by the result, so a zero or negative dimension
    // falls back to a scale of 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
    // With a reference of 800 x 480 on a 1600 x 480 screen, byWidth is 1 and byHeight 0; a match
    // of 0.5 gives 2^0.5, about 1.41.
    const float byWidth = std::log2(w / referenceResolution.x);
    const float byHeight = std::log2(h / referenceResolution.y);
    return std::exp2(byWidth + (byHeight - byWidth) * clamp01(matchWidthOrHeight));
}

Vector2 Canvas::size() const {
    const float s = scaleFactor();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

void Canvas::onActivated() {
    UiSystem::of(scene());
}

}  // namespace host
