// Scroll position and content placement of a scrolling area.
#include "host/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/ui/UiSystem.h"

namespace host {

// Keeps a scroll position from 0 to 1 for each axis and shifts the content until its box, measured
// in the window's frame, matches it. A drag enters through dragBy, which turns distance into a
// change of position and then runs layoutContent. A linked scrollbar's value replaces the stored
// position on reading, and setting a position writes both. The measuring is done from current
// placements by frames().
HOST_REGISTER_COMPONENT(ScrollRect, "ScrollRect");

void ScrollRect::bind(Binder<ScrollRect>& b) {
    b.field("content", &ScrollRect::content)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .field("verticalScrollbar", &ScrollRect::verticalScrollbar)
        .field("onDrag", &ScrollRect::onDrag);
}

void ScrollRect::onAwake() {
    checkUiCalls(onDrag, *this, "onDrag");
}

bool ScrollRect::isDragging() const {
    const UiSystem* ui = scene().system<UiSystem>();
    return ui && ui->isDragging(*this);
}

float ScrollRect::horizontalPosition() const {
    if (Scrollbar* s = horizontalScrollbar.get()) return s->value();
    return clamp01(position_.x);
}
void ScrollRect::setHorizontalPosition(float v) {
    if (Scrollbar* s = horizontalScrollbar.get()) s->setValue(v);
    position_.x = std::isnan(v) ? 0.0f : clamp01(v);
}
float ScrollRect::verticalPosition() const {
    if (Scrollbar* s = verticalScrollbar.get()) return s->value();
    return clamp01(position_.y);
}
void ScrollRect::setVerticalPosition(float v) {
    if (Scrollbar* s = verticalScrollbar.get()) s->setValue(v);
    position_.y = std::isnan(v) ? 0.0f : clamp01(v);
}

namespace {

// The content's box and the window, both in the window's own frame.
struct Frames {
    UiPlacement window, content;
    Rect box;
};

// Returns false, leaving `f` incomplete, when there is no content, either object is outside a
// canvas, or the window's transform cannot be inverted. Callers must not read `f` then.
bool frames(const ScrollRect& sr, Frames& f) {
    RectTransform* c = sr.content.get();
    if (!c) return false;
    f.window = placementOf(sr.object());
    f.content = placementOf(c->object());
    Affine2 inv;
    if (!f.window.canvas || !f.content.canvas || !f.window.toScreen.inverse(inv)) return false;
    // Maps content frame to screen, then screen to window frame, so scale or rotation anywhere
    // between the two is accounted for.
    Affine2 m = inv * f.content.toScreen;
    Rect r = f.content.localRect();
    Vector2 corners[4] = {m.apply({r.x, r.y}), m.apply({r.x + r.width, r.y}),
                          m.apply({r.x, r.y + r.height}), m.apply({r.x + r.width, r.y + r.height})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    // Content may be turned relative to the window, so the box is the upright bounds of all four
    // mapped corners.
    for (const Vector2& p : corners) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    f.box = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

}  // namespace

Vector2 ScrollRect::overflow() const {
    Frames f;
    if (!frames(*this, f)) return {};
    Rect w = f.window.localRect();
    return {std::max(0.0f, f.box.width - w.width), std::max(0.0f, f.box.height - w.height)};
}

void ScrollRect::layoutContent() {
    Frames f;
    if (!frames(*this, f)) return;
    Rect w = f.window.localRect();
    Vector2 shift{0, 0};
    if (horizontal) {
        float over = std::max(0.0f, f.box.width - w.width);
        // With a window from -200 to 200 and content 1000 wide, the overflow is 600: position 0
        // puts the left edge at -200, 0.5 at -500, and 1 at -800, where the right edges meet.
        // Content that fits has no overflow and stays at the left edge.
        shift.x = (w.x - horizontalPosition() * over) - f.box.x;
    }
    if (vertical) {
        float over = std::max(0.0f, f.box.height - w.height);
        shift.y = (w.y - verticalPosition() * over) - f.box.y;
    }
    // Rounding leaves tiny differences on repeated runs; ignoring them keeps a settled position
    // from being rewritten.
    if (std::fabs(shift.x) < 1e-4f && std::fabs(shift.y) < 1e-4f) return;
    // The shift is in the window's frame; the content's position is in its parent's.
    RectTransform* c = content.get();
    const Transform* parent = c->transform().parent();
    if (!parent) return;
    Affine2 inv;
    if (!placementOf(parent->object()).toScreen.inverse(inv)) return;
    // The shift is a distance, not a point, so it goes through applyVector to screen pixels and
    // back into the parent's frame before being added.
    c->anchoredPosition =
        c->anchoredPosition + inv.applyVector(f.window.toScreen.applyVector(shift));
}

void ScrollRect::dragBy(Vector2 delta) {
    Vector2 over = overflow();
    // Subtracted because a higher position moves the content left: dragging 60 right over an
    // overflow of 600 lowers it by 0.1. The overflow test also prevents a division by zero.
    if (horizontal && over.x > 0) setHorizontalPosition(horizontalPosition() - delta.x / over.x);
    if (vertical && over.y > 0) setVerticalPosition(verticalPosition() - delta.y / over.y);
    layoutContent();
}

}  // namespace host
