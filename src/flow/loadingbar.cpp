// The loading bar's background load of "level" k.
#include "flow/loadingbar.h"

#include <string>

#include "flow/LevelSelection.h"

HOST_REGISTER_COMPONENT(loadingbar, "loadingbar");

void loadingbar::Start() {
    StartCoroutine(load());
}

host::Routine loadingbar::load() {
    asych = host::scenes().loadSceneAsync("level" + std::to_string(LevelSelection::lnumber));
    findWidgets();
    if (host::Image* image = fillImage()) image->setFillAmount(0);
    // The new scene replaces this one when the load is done.
    co_await host::WaitUntil{[this] { return asych.isDone(); }};
}

void loadingbar::Update() {
    host::Image* image = fillImage();
    if (!image) return;
    // The progress does not depend on the time scale: the bar moves also while it is 0.
    if (image->fillAmount() == 1)
        image->setFillAmount(0);
    else
        image->setFillAmount(asych.progress());
}
