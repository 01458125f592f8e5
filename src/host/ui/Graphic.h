// What UI widgets that draw (images, texts) share: a colour, whether taps land on them, and
// visibility. A graphic that is disabled, or whose object is inactive, is hidden and takes no
// taps; taps on it fall through to whatever lies underneath.
#pragma once

#include "host/core/Component.h"
#include "host/core/Math.h"

namespace host {

class Canvas;
class RectTransform;

class Graphic : public Component {
  public:
    Color color = Color::white();
    bool raycastTarget = true;  // taps stop here (and go to the button it belongs to)

    // Live, under a canvas.
    bool isDrawn() const;
    RectTransform* rectTransform() const;
    Canvas* canvas() const;
};

}  // namespace host
