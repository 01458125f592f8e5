// The first level's button hints: shown while driving, faded once used, retired by the win.
#include "transport/ButtonHints.h"

#include <algorithm>

#include "common/PrefKeys.h"
#include "flow/TimeController.h"
#include "host/core/Object.h"
#include "host/core/Time.h"
#include "host/prefs/Prefs.h"
#include "host/ui/Graphic.h"

// Start() records the alpha each hint graphic has in the scene and hides the hints if an earlier
// win retired them. From then on Update() first checks for the win, then, for each hint, latches
// its use, advances its fade and applies the result through show(). Visibility combines two
// things: driving(), which can switch hints off and on again, and the hint's own alpha, which only
// falls.
HOST_REGISTER_COMPONENT(ButtonHints, "ButtonHints");

void ButtonHints::bind(host::Binder<ButtonHints>& b) {
    b.field("race", &ButtonHints::race)
        .field("brake", &ButtonHints::brake)
        .field("steer", &ButtonHints::steer)
        .field("handbrake", &ButtonHints::handbrake)
        .field("pause", &ButtonHints::pause)
        .field("buttonSets", &ButtonHints::buttonSets)
        .field("pauseDialog", &ButtonHints::pauseDialog)
        .field("successDialog", &ButtonHints::successDialog);
}

namespace {

// The graphics of a hint and its children, always in the same order.
void forEachGraphic(host::Object& o, const auto& visit) {
    // Parent first, then children, depth first. Start() and show() match graphics to stored alphas
    // by position in this walk, so changing its order would give graphics each other's alpha.
    for (auto* g : o.getComponents<host::Graphic>()) visit(*g);
    for (host::Transform* t : o.transform().children()) forEachGraphic(t->object(), visit);
}

}  // namespace

host::Ref<host::Object>& ButtonHints::hintObject(Hint h) {
    switch (h) {
        case Race:
            return race;
        case Brake:
            return brake;
        case Steer:
            return steer;
        case Handbrake:
            return handbrake;
        default:
            return pause;
    }
}

bool ButtonHints::held(vehicle::Control c) const {
    return std::any_of(buttonSets.begin(), buttonSets.end(),
                       [c](const auto& set) { return set && set->held(c); });
}

bool ButtonHints::used(Hint h) const {
    switch (h) {
        case Race:
            return held(vehicle::Control::Race);
        case Brake:
            return held(vehicle::Control::Brake);
        case Steer:
            return held(vehicle::Control::Left) || held(vehicle::Control::Right);
        case Handbrake:
            return held(vehicle::Control::Handbrake);
        default:
            return pauseDialog && pauseDialog->activeInHierarchy();
    }
}

bool ButtonHints::driving() const {
    if (TimeController::isGamePaused) return false;
    return std::any_of(buttonSets.begin(), buttonSets.end(),
                       [](const auto& set) { return set && set->anyShown(); });
}

void ButtonHints::show(Hint h, bool onScreen) {
    host::Object* o = switches_.get(hintObject(h));
    if (!o) return;
    // A fully faded hint is switched off as an object, not left in the scene at zero alpha.
    const bool visible = onScreen && states_[h].alpha > 0;
    if (o->activeSelf() != visible) o->setActive(visible);
    if (!visible) return;
    std::size_t k = 0;
    forEachGraphic(*o, [&](host::Graphic& g) {
        // The stored alpha is scaled, not replaced, so a translucent graphic keeps its look: 0.8
        // in the scene at half fade gives 0.4. The bound check skips graphics that were added
        // after Start().
        if (k < states_[h].baseAlphas.size())
            g.color.a = states_[h].baseAlphas[k] * states_[h].alpha;
        ++k;
    });
}

void ButtonHints::hideAll() {
    for (int h = 0; h < kHintCount; ++h) {
        states_[h].alpha = 0;
        show(static_cast<Hint>(h), false);
    }
}

void ButtonHints::Start() {
    for (int h = 0; h < kHintCount; ++h) {
        host::Object* o = switches_.get(hintObject(static_cast<Hint>(h)));
        if (o)
            forEachGraphic(*o,
                           [&](host::Graphic& g) { states_[h].baseAlphas.push_back(g.color.a); });
    }
    // The alphas are recorded above before hideAll() runs, though a retired hint never needs them
    // again.
    retired_ = host::prefs().getInt(PrefKeys::ButtonHintsDone) != 0;
    if (retired_) hideAll();
}

void ButtonHints::Update() {
    if (retired_) return;
    // The win is tested before anything else, so no hint is drawn in the frame that finds the
    // success dialog open. The preference carries the retirement to later runs of the level,
    // retired_ to later frames of this one.
    if (successDialog && successDialog->activeInHierarchy()) {
        host::prefs().setInt(PrefKeys::ButtonHintsDone, 1);
        retired_ = true;
        hideAll();
        return;
    }
    const bool onScreen = driving();
    // Unscaled time lets a fade go on while the game's time scale is zero, as when the pause
    // button has just been used.
    const float dt = host::time().unscaledDeltaTime;
    for (int i = 0; i < kHintCount; ++i) {
        const Hint h = static_cast<Hint>(i);
        State& s = states_[h];
        // Use is latched, so a short tap is enough and releasing the button does not stop the
        // fade. This also runs while the hints are off screen.
        if (!s.used && used(h)) s.used = true;
        // With dt at 0.15 each frame takes off 0.15 / 0.6 = 0.25, so the hint is gone after about
        // four frames; max() stops the alpha from going below 0.
        if (s.used && s.alpha > 0) s.alpha = std::max(0.0f, s.alpha - dt / kFadeSeconds);
        show(h, onScreen);
    }
}
