// The loading widgets' shared start-up and turning.
#include "flow/LoadingWidget.h"

#include "host/core/Object.h"
#include "host/core/Time.h"
#include "host/core/Transform.h"

// Looks up the object's rectangle and image once, for the widgets to use each frame; fillImage
// therefore finds nothing until Start has run.
void LoadingWidget::findWidgets() {
    rect_ = object().refTo(object().getComponent<host::RectTransform>());
    image_ = object().refTo(object().getComponent<host::Image>());
}

host::Image* LoadingWidget::fillImage() {
    if (host::Image* image = image_.get()) return image;
    faults_.report(*this, "", "finds no Image on its object to fill");
    return nullptr;
}

void TurningWidget::turn() {
    // At 200 degrees a second, a 0.02 s frame turns the object by 4 degrees, with the sign taken
    // from turn_.
    transform().rotate(host::Vector3{0, 0, turn_ * rotateSpeed * host::time().deltaTime});
}
