// The carousel's layout, snapping, focus scaling and buttons.
#include "flow/SliderMenu.h"

#include <algorithm>
#include <string>

#include "host/core/Math.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/input/Input.h"
#include "host/ui/Image.h"

// Runs a carousel on one scroll value from 0 to 1, in which thumbnail i rests at i * ScrollSteps.
// Start lays out the thumbnails and derives the step; until it has set ready_, Update only shows
// or hides the bar. After that each frame snaps the bar when no finger is down, settles the button
// target k, rescales the thumbnails and, while ButtonClicked is set, pulls the bar toward k. The
// buttons set that flag and ContentDrag clears it, so a drag ends the pull.
HOST_REGISTER_COMPONENT(SliderMenu, "SliderMenu");

void SliderMenu::bind(host::Binder<SliderMenu>& b) {
    b.field("LevelThumbnails", &SliderMenu::LevelThumbnails)
        .field("HorizontalScrollBar", &SliderMenu::HorizontalScrollBar)
        .field("ScrollContent", &SliderMenu::ScrollContent)
        .field("Background", &SliderMenu::Background)
        .field("Element_Width", &SliderMenu::Element_Width)
        .field("Element_Height", &SliderMenu::Element_Height)
        .field("Element_Margin", &SliderMenu::Element_Margin)
        .field("Element_Scale", &SliderMenu::Element_Scale)
        .field("Transition_In", &SliderMenu::Transition_In)
        .field("Transition_Out", &SliderMenu::Transition_Out)
        .field("Enable_Show_ScrollBar", &SliderMenu::Enable_Show_ScrollBar)
        .field("DesktopPlatform", &SliderMenu::DesktopPlatform)
        .field("ScrollSteps", &SliderMenu::ScrollSteps)
        .field("n", &SliderMenu::n)
        .field("k", &SliderMenu::k)
        .field("ButtonClicked", &SliderMenu::ButtonClicked);
    b.method("NextButton", &SliderMenu::NextButton)
        .method("PreviousButton", &SliderMenu::PreviousButton)
        .method("ContentDrag", &SliderMenu::ContentDrag);
}

// Windows are open below and closed above, so neighbours never both match. With five thumbnails
// the step is 0.25 and thumbnail 1 holds 0.125 < v <= 0.375; exactly 0.375 is still its own, not
// thumbnail 2's. Values above 1 match none.
bool SliderMenu::inFocus(float v, int i) const {
    const float s = ScrollSteps;
    return s * (static_cast<float>(i) - 0.5f) < v &&
           v <= std::min(s * (static_cast<float>(i) + 0.5f), 1.0f);
}

void SliderMenu::Start() {
    showBackground();
    layOut();
    const int N = count();
    // A single thumbnail would make the step below divide by zero.
    if (N < 2) {
        faults_.report(
            *this, "LevelThumbnails",
            "has " + std::to_string(N) + " entries; the carousel needs at least two thumbnails");
        return;
    }
    n = static_cast<float>(N - 1);
    ScrollSteps = 1.0f / static_cast<float>(N - 1);
    ready_ = true;
}

void SliderMenu::showBackground() {
    for (host::Object* o : scene().allObjects()) {
        if (o->name != "Background" || o->destroyed() || !o->activeInHierarchy()) continue;
        if (auto* image = o->getComponent<host::Image>())
            image->sprite = Background;
        else
            faults_.report(*this, "Background",
                           "cannot be shown: '" + o->path() + "' has no Image");
        // The search ends at the first match, even one without an Image.
        return;
    }
    faults_.report(*this, "Background",
                   "finds no active object named \"Background\" to show it on");
}

void SliderMenu::layOut() {
    const float w = Element_Width, h = Element_Height, m = Element_Margin;
    for (int i = 0; i < count(); ++i) {
        const std::string field = "LevelThumbnails/" + std::to_string(i);
        host::Object* thumb = LevelThumbnails[static_cast<std::size_t>(i)].get();
        if (!thumb) {
            faults_.report(*this, field, "is not set");
            continue;
        }
        if (auto* rect = thumb->getComponent<host::RectTransform>())
            rect->setSize({w, h});
        else
            faults_.report(*this, field,
                           "names '" + thumb->path() + "', which has no RectTransform");
        // Centres lie w + 2m apart, starting one and a half slots in. With w = 200 and m = 10 they
        // are 330, 550, 770 and so on; five thumbnails get a content width of 220 * 7 = 1540, room
        // for one empty slot at each end.
        thumb->transform().setLocalPosition({(w / 2 + m) * static_cast<float>(2 * i + 3), 0, 10});
    }
    if (ScrollContent)
        ScrollContent->setSize({(w + 2 * m) * static_cast<float>(count() + 2), h});
    else
        faults_.report(*this, "ScrollContent", "is not set");
}

void SliderMenu::Update() {
    host::Scrollbar* bar = HorizontalScrollBar.get();
    if (!bar) {
        faults_.report(*this, "HorizontalScrollBar", "is not set");
        return;
    }
    bar->object().setActive(Enable_Show_ScrollBar);
    if (!ready_) return;
    if (!DesktopPlatform && host::input().touchCount() == 0) snapScroll(*bar);
    snapTarget();
    scaleFocus(bar->value());
    // Snapping can pull back toward the old thumbnail while this pulls toward k. At 0.1 each, a
    // step of 0.25 from rest would balance near 0.13, just past the 0.125 boundary, so the focus
    // does change; a stronger snap or a weaker pull could hold the bar short of it.
    if (ButtonClicked) bar->setValue(host::lerpf(bar->value(), k, 0.1f));
}

void SliderMenu::snapScroll(host::Scrollbar& bar) {
    for (int i = 0; i < count(); ++i) {
        const float v = bar.value();
        if (inFocus(v, i)) bar.setValue(host::lerpf(v, ScrollSteps * static_cast<float>(i), 0.1f));
    }
}

// After a drag k may lie between thumbnails. Settling it lets a later press step from near a
// centre: 0.3 drifts toward 0.25, and the next button then aims at about 0.5.
void SliderMenu::snapTarget() {
    for (int i = 0; i < count(); ++i)
        if (inFocus(k, i)) k = host::lerpf(k, ScrollSteps * static_cast<float>(i), 0.1f);
}

namespace {

void blendScale(host::Object& thumb, float target, float t) {
    const host::Vector3 s = thumb.transform().localScale();
    // Two-dimensional widgets: the depth scale is dropped.
    thumb.transform().setLocalScale({host::lerpf(s.x, target, t), host::lerpf(s.y, target, t), 0});
}

}  // namespace

void SliderMenu::scaleFocus(float v) {
    for (int a = 0; a < count(); ++a) {
        if (!inFocus(v, a)) continue;
        for (int b = 0; b < count(); ++b) {
            host::Object* other = LevelThumbnails[static_cast<std::size_t>(b)].get();
            if (b != a && other) blendScale(*other, 1, Transition_Out);
        }
        if (host::Object* focus = LevelThumbnails[static_cast<std::size_t>(a)].get()) {
            blendScale(*focus, Element_Scale, Transition_In);
            focus->transform().setAsLastSibling();
        }
    }
}

void SliderMenu::NextButton() {
    k = host::clamp01(k + ScrollSteps);
    ButtonClicked = true;
}

void SliderMenu::PreviousButton() {
    k = host::clamp01(k - ScrollSteps);
    ButtonClicked = true;
}

void SliderMenu::ContentDrag() {
    ButtonClicked = false;
    // Keeps k on the bar, so the next button press steps from where the drag left it.
    k = HorizontalScrollBar ? host::clamp01(HorizontalScrollBar->value()) : host::clamp01(k);
}
