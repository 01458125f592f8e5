// UI image state.
#include "host/ui/Image.h"

#include <cmath>

namespace host {

HOST_REGISTER_COMPONENT(Image, "Image");

void Image::bind(Binder<Image>& b) {
    b.field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("raycastTarget", &Image::raycastTarget)
        .field("type", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillClockwise", &Image::fillClockwise)
        .field("fillAmount", &Image::fillAmount_)
        .field("preserveAspect", &Image::preserveAspect)
        .field("cornerRadius", &Image::cornerRadius);
}

// Scene data stores the field as written; it is clamped whenever it is read.
float Image::fillAmount() const {
    return std::isnan(fillAmount_) ? 0.0f : clamp01(fillAmount_);
}

void Image::setFillAmount(float value) {
    fillAmount_ = std::isnan(value) ? 0.0f : clamp01(value);
}

}  // namespace host
