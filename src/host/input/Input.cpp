// The per-frame input snapshot.
#include "host/input/Input.h"

#include <algorithm>

namespace host {

// Keeps one process-wide snapshot that front ends fill with events and game code reads until the
// next frame. beginFrame() has to run before a frame's events are fed in, because it drops
// finished touches and wipes the down and up flags those events raise. Touch changes also flow
// into the mouse state, while the real button is tracked separately so that lifting a finger does
// not release it.
Input& input() {
    static Input in;
    return in;
}

const char* platformName(Platform p) {
    switch (p) {
        case Platform::Android:
            return "android";
        case Platform::IPhone:
            return "ios";
        case Platform::Editor:
            return "editor";
        case Platform::Desktop:
            return "desktop";
    }
    return "desktop";
}

// Matches the exact lower-case names and writes `out` only on success. A new Platform has to be
// added to this list as well as to platformName().
bool parsePlatform(std::string_view name, Platform& out) {
    for (Platform p : {Platform::Android, Platform::IPhone, Platform::Editor, Platform::Desktop})
        if (name == platformName(p)) return out = p, true;
    return false;
}

// The pointer is into touches_, so use it before the next setTouch() or beginFrame() changes that
// list.
const Touch* Input::getTouch(int index) const {
    return index >= 0 && index < touchCount() ? &touches_[static_cast<std::size_t>(index)]
                                              : nullptr;
}

float Input::getAxis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

// beginFrame() leaves axes alone, so a value holds until it is set again.
void Input::setAxis(std::string_view name, float value) {
    if (auto it = axes_.find(name); it != axes_.end())
        it->second = value;
    else
        axes_.emplace(name, value);
}

void Input::beginFrame() {
    // An ended touch stays listed for the frame in which it ended, so that behaviours can see that
    // phase, and goes here.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended ||
                                             t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    mouseDown_ = mouseUp_ = false;
    keysDown_.clear();
    keysUp_.clear();
    refreshMouseFromTouches();
}

void Input::setTouch(int fingerId, TouchPhase phase, Vector2 position) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == fingerId; });
    if (it == touches_.end()) {
        touches_.push_back({fingerId, position, {}, phase});
    } else {
        it->deltaPosition = position - it->position;
        it->position = position;
        it->phase = phase;
    }
    refreshMouseFromTouches();
}

// The first touch drives mouse button 0, as a tap does on a phone.
void Input::refreshMouseFromTouches() {
    if (touches_.empty()) {
        if (!realMouseHeld_ && mouseHeld_) {
            mouseHeld_ = false;
            mouseUp_ = true;
        }
        return;
    }
    const Touch& t = touches_.front();
    mousePosition_ = t.position;
    if (t.phase == TouchPhase::Began) {
        // A finger landing while the button is already held is not a second press.
        if (!mouseHeld_) mouseDown_ = true;
        mouseHeld_ = true;
    } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
        if (mouseHeld_ && !realMouseHeld_) mouseUp_ = true;
        mouseHeld_ = realMouseHeld_;
    } else {
        mouseHeld_ = true;
    }
}

void Input::mouseButton(bool down, Vector2 position) {
    mousePosition_ = position;
    realMouseHeld_ = down;
    if (down && !mouseHeld_) mouseDown_ = true;
    if (!down && mouseHeld_) mouseUp_ = true;
    mouseHeld_ = down;
}

void Input::mouseMove(Vector2 position) {
    mousePosition_ = position;
}

void Input::key(std::string_view name, bool down) {
    std::string k(name);
    if (down) {
        // Repeated down events for a held key raise no new flag. A press and release within one
        // frame leave both flags set and the key not held.
        if (!keysHeld_.count(k)) keysDown_.insert(k);
        keysHeld_.insert(k);
    } else {
        if (keysHeld_.count(k)) keysUp_.insert(k);
        keysHeld_.erase(k);
    }
}

void Input::clear() {
    // The platform and screen size describe the device rather than the player's input, so they
    // outlive the reset.
    Platform p = platform_;
    int w = screenWidth_, h = screenHeight_;
    *this = Input();
    platform_ = p;
    screenWidth_ = w;
    screenHeight_ = h;
}

}  // namespace host

#include "host/core/Registry.h"

namespace host {
HOST_PROCESS_STATE(input() = Input{});
}  // namespace host
