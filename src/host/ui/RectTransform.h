// The rectangle of a UI widget, placed in its parent's rectangle (or the canvas): anchors,
// pivot, size and anchored position in canvas units. The object's transform adds to it: its
// local x and y move the rectangle, its rotation turns it about the pivot and its x and y scale
// grow it about the pivot, so behaviours can turn and scale widgets through the transform.
//
// An object under a canvas without a RectTransform fills its parent's rectangle.
#pragma once

#include <array>

#include "host/core/Math.h"
#include "host/core/Registry.h"
#include "host/render/Affine2.h"

namespace host {

class Canvas;
class Object;

// Where a UI object ends up on the screen.
struct UiPlacement {
    Canvas* canvas = nullptr;  // null: not under a canvas, not drawn
    // From the object's own frame (canvas units, origin at its pivot) to screen pixels.
    Affine2 toScreen;
    Vector2 size;   // canvas units
    Vector2 pivot;  // fraction of the size
    // The rectangle in the object's own frame.
    Rect localRect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
};

UiPlacement placementOf(const Object& object);
// The placement of `object` under a parent placed at `parent` (a canvas's object is placed by
// its canvas instead: see placementOf).
UiPlacement placementIn(const UiPlacement& parent, const Object& object);

class RectTransform : public Component {
  public:
    Vector2 anchorMin{0.5f, 0.5f};  // fractions of the parent's rectangle
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    // The pivot's offset from the anchors (between them as the pivot is between the sides).
    Vector2 anchoredPosition{0, 0};
    // The size beyond the anchors' span: the size itself when both anchors coincide.
    Vector2 sizeDelta{100, 100};

    // Width and height in canvas units.
    Vector2 size() const { return placementOf(object()).size; }
    // Sets the size, keeping the anchors.
    void setSize(Vector2 size);
    // The rectangle in its own frame (origin at the pivot).
    Rect rect() const { return placementOf(object()).localRect(); }
    float rotation() const;  // degrees about z, counter-clockwise on screen

    // Corners on the screen in pixels: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> screenCorners() const;
    // The smallest screen rectangle around the corners.
    Rect screenRect() const;
    bool containsScreenPoint(Vector2 p) const;
    Canvas* canvas() const { return placementOf(object()).canvas; }

    static void bind(Binder<RectTransform>& b);
};

std::array<Vector2, 4> screenCornersOf(const UiPlacement& p);
bool placementContains(const UiPlacement& p, Vector2 screenPoint);

}  // namespace host
