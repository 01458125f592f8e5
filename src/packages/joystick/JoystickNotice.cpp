// Delivery of the joystick notifications to their subscribers.
#include "packages/joystick/JoystickNotice.h"

#include <algorithm>

#include "host/core/Registry.h"

namespace joystick {

// Keeps one shared entry per subscriber and delivers reports over a copy of the list, so handlers
// may change the list during a delivery. An entry's live flag reaches into such copies: clearing
// it stops calls from a round already under way. Subscribing again swaps in a new entry at the old
// place, which keeps the delivery order.
void JoystickNotice::subscribe(const void* subscriber, JoystickHandler handler) {
    auto entry = std::make_shared<Entry>(Entry{subscriber, std::move(handler)});
    for (auto& e : entries_) {
        if (e->subscriber == subscriber) {
            e->live = false;
            e = std::move(entry);
            return;
        }
    }
    entries_.push_back(std::move(entry));
}

void JoystickNotice::unsubscribe(const void* subscriber) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [subscriber](const auto& e) { return e->subscriber == subscriber; });
    if (it == entries_.end()) return;
    (*it)->live = false;
    entries_.erase(it);
}

bool JoystickNotice::isSubscribed(const void* subscriber) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [subscriber](const auto& e) { return e->subscriber == subscriber; });
}

void JoystickNotice::send(const JoystickReport& report) {
    // The copy keeps each handler alive through its own call, even if it unsubscribes.
    const std::vector<std::shared_ptr<Entry>> round = entries_;
    for (const auto& e : round)
        if (e->live) e->handler(report);
}

// Marking the entries dead first also silences a delivery that is still walking its copy.
void JoystickNotice::clear() {
    for (auto& e : entries_) e->live = false;
    entries_.clear();
}

// Created on first use and shared by all callers, separately from the move-end notice.
JoystickNotice& onJoystickMove() {
    static JoystickNotice notice;
    return notice;
}

JoystickNotice& onJoystickMoveEnd() {
    static JoystickNotice notice;
    return notice;
}

HOST_PROCESS_STATE(onJoystickMove().clear(); onJoystickMoveEnd().clear());

}  // namespace joystick
