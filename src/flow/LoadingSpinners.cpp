// Per-frame steps of the loading indicators.
#include "flow/LoadingSpinners.h"

#include <cmath>
#include <string>

#include "host/core/Math.h"
#include "host/core/Time.h"
#include "host/core/Transform.h"

// Animates the loading indicators from frame time alone; no value here comes from real loading
// progress. The fill widgets first let the base Start find their image, then step its fill in
// Update and do nothing more in a frame without an image. Loading also turns through its base
// class, while simplerotate sets its angle outright.
HOST_REGISTER_COMPONENT(Loading, "Loading");
HOST_REGISTER_COMPONENT(SimpleLoading, "SimpleLoading");
HOST_REGISTER_COMPONENT(rotatetotate, "rotatetotate");
HOST_REGISTER_COMPONENT(simplerotate, "simplerotate");
HOST_REGISTER_COMPONENT(loadingcolorful, "loadingcolorful");
HOST_REGISTER_COMPONENT(loadingtext, "loadingtext");

void Loading::bind(host::Binder<Loading>& b) {
    b.field("rotateSpeed", &Loading::rotateSpeed)
        .field("openSpeed", &Loading::openSpeed)
        .field("closeSpeed", &Loading::closeSpeed)
        .field("up", &Loading::up);
}
void SimpleLoading::bind(host::Binder<SimpleLoading>& b) {
    b.field("rotateSpeed", &SimpleLoading::rotateSpeed);
}
void rotatetotate::bind(host::Binder<rotatetotate>& b) {
    b.field("rotateSpeed", &rotatetotate::rotateSpeed);
}
void simplerotate::bind(host::Binder<simplerotate>& b) {
    b.field("rotateSpeed", &simplerotate::rotateSpeed)
        .field("currentvalue", &simplerotate::currentvalue);
}
void loadingcolorful::bind(host::Binder<loadingcolorful>& b) {
    b.field("speed", &loadingcolorful::speed);
}
void loadingtext::bind(host::Binder<loadingtext>& b) {
    b.field("speed", &loadingtext::speed)
        .field("text", &loadingtext::text)
        .field("textNormal", &loadingtext::textNormal);
}

void Loading::Start() {
    LoadingWidget::Start();
    // Overrides whatever was bound to up, so the pulse begins by opening.
    up = true;
}

void Loading::Update() {
    // This Update replaces the base class's, so the turning has to be called here.
    turn();
    host::Image* image = fillImage();
    if (!image) return;
    // The pulse steps once a frame, whatever the time scale.
    const float f = image->fillAmount();
    // The frame that changes direction leaves the fill as it is. With the default speeds the fill
    // climbs by 0.005 to about 0.3, flips, falls by 0.01 until it is below 0.02, and flips again.
    if (f < 0.3f && up)
        image->setFillAmount(f + openSpeed);
    else if (f >= 0.3f && up)
        up = false;
    else if (f >= 0.02f && !up)
        image->setFillAmount(f - closeSpeed);
    else
        up = true;
}

void simplerotate::Update() {
    currentvalue += host::time().deltaTime * rotateSpeed;
    // The fraction is dropped, so the angle holds between whole values: 2.9 gives -144 degrees and
    // 3.0 gives -216. Five steps make a full turn.
    transform().setEulerAngles({0, 0, std::trunc(currentvalue) * -72.0f});
}

void loadingcolorful::Start() {
    LoadingWidget::Start();
    if (host::Image* image = fillImage()) image->setFillAmount(0);
}

void loadingcolorful::Update() {
    host::Image* image = fillImage();
    if (!image) return;
    // An exact comparison: the restart depends on the fill landing on 1 itself, not on a value
    // past it.
    if (image->fillAmount() == 1)
        image->setFillAmount(0);
    else
        image->setFillAmount(image->fillAmount() + speed * host::time().deltaTime);
}

void loadingtext::Start() {
    LoadingWidget::Start();
    if (host::Image* image = fillImage()) image->setFillAmount(0);
}

void loadingtext::Update() {
    host::Image* image = fillImage();
    if (!image) return;
    if (image->fillAmount() == 1) {
        image->setFillAmount(0);
        // The restart frame shows 0% and returns without advancing the fill; the status text keeps
        // its last wording.
        show(text, "0%");
        return;
    }
    image->setFillAmount(image->fillAmount() + speed * host::time().deltaTime);
    // Truncated, so a fill of 0.338 counts as 33 and still reads "Loading...". At 0 no range
    // matches, and the previous status stays until 1% is reached.
    const int p = static_cast<int>(std::trunc(image->fillAmount() * 100));
    if (p >= 1 && p <= 33)
        show(textNormal, "Loading...");
    else if (p >= 34 && p <= 67)
        show(textNormal, "Downloading...");
    else if (p >= 68 && p <= 100)
        show(textNormal, "Please wait...");
    show(text, std::to_string(p) + "%");
}

// A missing label is reported and costs only its own text; the fill and the other label go on.
void loadingtext::show(const host::Ref<host::Text>& label, const std::string& value) {
    if (host::Text* t = label.get())
        t->text = value;
    else
        faults_.notSet(*this, label);
}
