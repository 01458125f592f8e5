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

// The nearest canvas at or above the graphic (asked of every held button each frame, so it
// walks up without placing anything).
Canvas* Graphic::canvas() const {
    for (const Object* o = &object(); o;) {
        if (Canvas* c = o->getComponent<Canvas>()) return c;
        const Transform* parent = o->transform().parent();
        o = parent ? &parent->object() : nullptr;
    }
    return nullptr;
}

}  // namespace host
