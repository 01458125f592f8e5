// Graphic visibility.
#include "host/ui/Graphic.h"

#include "host/core/Object.h"
#include "host/ui/Canvas.h"
#include "host/ui/RectTransform.h"

namespace host {

bool Graphic::isDrawn() const {
    return isActiveAndEnabled() && canvas() != nullptr;
}

RectTransform* Graphic::rectTransform() const {
    return object().getComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return placementOf(object()).canvas;
}

}  // namespace host
