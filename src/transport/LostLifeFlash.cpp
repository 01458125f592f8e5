// The blink of a lost life.
#include "transport/LostLifeFlash.h"

#include <cmath>

#include "host/core/Object.h"
#include "host/core/Time.h"
#include "host/ui/RectTransform.h"

// Compares each icon's active state with the one kept from the last frame; a change from on to off
// moves `ghost` to that icon and starts a countdown, from which Update works out whether `ghost`
// is shown. Start records the first states, so icons that begin off cause no blink.
HOST_REGISTER_COMPONENT(LostLifeFlash, "LostLifeFlash");

void LostLifeFlash::bind(host::Binder<LostLifeFlash>& b) {
    b.field("lives", &LostLifeFlash::lives)
        .field("ghost", &LostLifeFlash::ghost)
        .field("seconds", &LostLifeFlash::seconds)
        .field("blink", &LostLifeFlash::blink);
}

void LostLifeFlash::Start() {
    wasOn_.assign(lives.size(), false);
    for (std::size_t i = 0; i < lives.size(); ++i) wasOn_[i] = lives[i] && lives[i]->activeSelf();
    if (ghost) ghost->setActive(false);
}

void LostLifeFlash::Update() {
    if (!ghost) return faults_.notSet(*this, "ghost");
    // `wasOn_` keeps its size from Start, so icons added to `lives` later are not watched.
    for (std::size_t i = 0; i < lives.size() && i < wasOn_.size(); ++i) {
        const bool on = lives[i] && lives[i]->activeSelf();
        if (wasOn_[i] && !on) {
            // In the lost icon's place.
            auto* from = lives[i]->getComponent<host::RectTransform>();
            auto* to = ghost->getComponent<host::RectTransform>();
            if (from && to) to->anchoredPosition = from->anchoredPosition;
            // A second loss during a blink starts the full time again.
            left_ = seconds;
        }
        wasOn_[i] = on;
    }
    // Real time: the blink carries on over the failure's pause.
    if (left_ > 0) left_ -= host::time().unscaledDeltaTime;
    // Even steps of `blink` show the heart, odd ones hide it: with 0.8 and 0.1, 0.25 s in gives
    // step 2, shown, and 0.15 s gives step 1, hidden. A `blink` of 0 keeps it hidden and avoids
    // the division.
    const bool shown =
        left_ > 0 && blink > 0 && static_cast<int>(std::floor((seconds - left_) / blink)) % 2 == 0;
    if (ghost->activeSelf() != shown) ghost->setActive(shown);
}
