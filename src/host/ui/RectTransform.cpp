// Layout of UI rectangles through the object tree up to the canvas.
#include "host/ui/RectTransform.h"

#include <algorithm>

#include "host/core/Object.h"
#include "host/ui/Canvas.h"

namespace host {

// Works out where a UI rectangle lands on the screen by recursing from an object up to the nearest
// canvas, then composing one affine transform per level on the way back down. placementOf climbs,
// placementIn takes the single step from parent to child, and the member functions query the
// result. Placements are not cached here, so a query walks the tree again and sees the current
// anchors and transforms.
HOST_REGISTER_COMPONENT(RectTransform, "RectTransform");

void RectTransform::bind(Binder<RectTransform>& b) {
    b.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
}

static Vector2 mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

UiPlacement placementOf(const Object& object) {
    // Checked before the parent, so a canvas nested in another starts afresh at full screen size,
    // and a RectTransform on the same object plays no part.
    if (auto* canvas = object.getComponent<Canvas>()) {
        UiPlacement p;
        p.canvas = canvas;
        p.size = canvas->size();
        // A zero pivot puts the frame's origin at the bottom-left corner, where screen coordinates
        // start too, so toScreen needs only a scale.
        p.pivot = {0, 0};
        p.toScreen = Affine2::scaling({canvas->scaleFactor(), canvas->scaleFactor()});
        return p;
    }
    const Transform* parentTransform = object.transform().parent();
    if (!parentTransform) return {};
    UiPlacement parent = placementOf(parentTransform->object());
    // A null canvas passes down through the recursion: a branch that reaches the top without one
    // yields an empty placement.
    if (!parent.canvas) return {};
    return placementIn(parent, object);
}

UiPlacement placementIn(const UiPlacement& parent, const Object& object) {
    Vector2 aMin{0, 0}, aMax{1, 1}, pivot{0.5f, 0.5f}, offset{0, 0}, delta{0, 0};
    if (auto* r = object.getComponent<RectTransform>()) {
        aMin = r->anchorMin, aMax = r->anchorMax, pivot = r->pivot;
        offset = r->anchoredPosition, delta = r->sizeDelta;
    }
    const Transform& t = object.transform();
    UiPlacement p;
    p.canvas = parent.canvas;
    p.pivot = pivot;
    // In a parent 800 wide, anchors at 0.25 and 0.75 with a delta of 20 give 400 + 20 = 420. A
    // delta below minus the span makes the size negative.
    p.size = mul(parent.size, aMax - aMin) + delta;
    // The parent's frame has its origin at the parent's pivot, so its bottom-left corner lies at
    // minus pivot times size; anchors are measured from there.
    Vector2 parentMin = mul(parent.pivot, parent.size) * -1.0f;
    Vector2 anchorAt{aMin.x + (aMax.x - aMin.x) * pivot.x, aMin.y + (aMax.y - aMin.y) * pivot.y};
    Vector2 at = parentMin + mul(parent.size, anchorAt) + offset +
                 Vector2{t.localPosition().x, t.localPosition().y};
    // Rotation and scale through the transform, seen flat on the screen.
    const Quaternion q = t.localRotation();
    const Vector3 s = t.localScale();
    const bool turned = !(q == Quaternion::identity());  // most UI objects are not
    // The scaled axes are rotated in 3D and their z is then dropped, so a turn about x or y shows
    // as a narrower or flatter rectangle.
    Vector3 ax = turned ? q * Vector3{s.x, 0, 0} : Vector3{s.x, 0, 0};
    Vector3 ay = turned ? q * Vector3{0, s.y, 0} : Vector3{0, s.y, 0};
    Affine2 local{ax.x, ax.y, ay.x, ay.y, at.x, at.y};
    // The order matters: a point goes through local into the parent's frame first, then through
    // the parent's transform to the screen.
    p.toScreen = parent.toScreen * local;
    return p;
}

std::array<Vector2, 4> screenCornersOf(const UiPlacement& p) {
    Rect r = p.localRect();
    return {p.toScreen.apply({r.x, r.y}), p.toScreen.apply({r.x, r.y + r.height}),
            p.toScreen.apply({r.x + r.width, r.y + r.height}),
            p.toScreen.apply({r.x + r.width, r.y})};
}

bool placementContains(const UiPlacement& p, Vector2 screenPoint) {
    Affine2 inv;
    // A transform flattened by a zero scale has no inverse, so such a rectangle contains no point.
    if (!p.canvas || !p.toScreen.inverse(inv)) return false;
    Vector2 local = inv.apply(screenPoint);
    Rect r = p.localRect();
    // Negative sizes (a rectangle squeezed past nothing) contain nothing.
    return r.width > 0 && r.height > 0 && local.x >= r.x && local.x <= r.x + r.width &&
           local.y >= r.y && local.y <= r.y + r.height;
}

void RectTransform::setSize(Vector2 size) {
    const Transform* parent = transform().parent();
    Vector2 parentSize = parent ? placementOf(parent->object()).size : Vector2{};
    // Solves placementIn's size formula for the delta: 420 wanted in a parent 800 wide with a span
    // of 0.5 stores 20. Without a parent the whole size is stored.
    sizeDelta = size - mul(parentSize, anchorMax - anchorMin);
}

float RectTransform::rotation() const {
    return wrapAngle(transform().localEulerAngles().z);
}

std::array<Vector2, 4> RectTransform::screenCorners() const {
    return screenCornersOf(placementOf(object()));
}

Rect RectTransform::screenRect() const {
    auto c = screenCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // Rotation or a negative scale can put any corner at an extreme, so all four are compared.
    for (const Vector2& v : c) {
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::containsScreenPoint(Vector2 p) const {
    return placementContains(placementOf(object()), p);
}

}  // namespace host
