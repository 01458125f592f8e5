// Reference-screen scaling. The steps stay separate, in this order, so every screen gives the
// same float result the controls were tuned with.
#include "flow/Utilsss.h"

#include "host/input/Input.h"

namespace {

float scaled(float value, float reference, int screenPixels) {
    float share = value / reference;
    share = share * 100;
    share = share / 100;
    return share * static_cast<float>(screenPixels);
}

}  // namespace

float Utilsss::getX(float valX) {
    return scaled(valX, kReferenceWidth, host::input().screenWidth());
}

float Utilsss::getY(float valY) {
    return scaled(valY, kReferenceHeight, host::input().screenHeight());
}

bool Utilsss::isBackKeyPressed() {
    return host::input().getKeyDown("escape");
}
