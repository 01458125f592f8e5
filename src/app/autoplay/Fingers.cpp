// Touch bookkeeping of the autopilot.
#include "app/autoplay/Fingers.h"

#include "host/input/Input.h"

namespace app::autoplay {

// Turns the touches named during a frame into begin, move and end events by comparing them with
// those already down. Calls to hold and tap only record a wish; apply sends the events and then
// forgets the held set, so a finger must be named again each frame to stay down.
void Fingers::hold(int id, host::Vector2 where) {
    wanted_[id] = where;
}

void Fingers::tap(host::Vector2 where) {
    tapAt_ = where;
    tapPending_ = true;
}

void Fingers::apply() {
    host::Input& in = host::input();
    for (auto it = down_.begin(); it != down_.end();) {
        if (!wanted_.count(it->first)) {
            in.setTouch(it->first, host::TouchPhase::Ended, it->second);
            it = down_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& [id, where] : wanted_) {
        auto it = down_.find(id);
        if (it == down_.end())
            in.setTouch(id, host::TouchPhase::Began, where);
        else if (it->second.x != where.x || it->second.y != where.y)
            in.setTouch(id, host::TouchPhase::Moved, where);
        down_[id] = where;
    }
    wanted_.clear();
    // Ending takes precedence, so a tap requested while the last one is still down begins one
    // apply later.
    if (tapDown_) {
        in.setTouch(kTapFinger, host::TouchPhase::Ended, tapAt_);
        tapDown_ = false;
    } else if (tapPending_) {
        in.setTouch(kTapFinger, host::TouchPhase::Began, tapAt_);
        tapDown_ = true;
        tapPending_ = false;
    }
}

}  // namespace app::autoplay
