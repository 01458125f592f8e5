// The root of a tree of UI widgets, covering the whole screen. Widgets are laid out in canvas
// units; with a reference resolution the canvas scales them with the screen (as the controls
// laid out for 800 x 480 do), otherwise one unit is one pixel. Canvas coordinates, like screen
// coordinates, start at the bottom-left corner.
#pragma once

#include "host/core/Math.h"
#include "host/core/Registry.h"

namespace host {

class Canvas : public Component {
  public:
    int sortingOrder = 0;  // canvases with a higher order draw over, and take taps before, lower
    Vector2 referenceResolution{0, 0};  // 0 x 0: no scaling
    // With a reference resolution: 0 follows the screen width, 1 the height, between them a
    // blend (in log scale, so that 0.5 is fair to both).
    float matchWidthOrHeight = 0;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The canvas in canvas units.
    Vector2 size() const;

    static void bind(Binder<Canvas>& b);

  protected:
    void onActivated() override;
};

}  // namespace host
