// The joystick notifications: a move report each frame a stick is dragged and a move-end report
// when it is let go, sent to every subscriber, from every joystick. Behaviours subscribe in
// OnEnable and unsubscribe in OnDisable; a subscriber may unsubscribe (itself or another) while
// a report is being delivered, and then gets no further call from that delivery.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/core/Math.h"

namespace joystick {

struct JoystickReport {
    std::string joystickName;
    host::Vector2 joystickAxis;  // x sideways (right +), y forward (+); each -1 .. 1
};

using JoystickHandler = std::function<void(const JoystickReport&)>;

class JoystickNotice {
  public:
    // One handler per subscriber: subscribing again replaces it (enabling twice never
    // delivers twice). A subscriber added during a delivery hears from the next one.
    void subscribe(const void* subscriber, JoystickHandler handler);
    void unsubscribe(const void* subscriber);
    bool isSubscribed(const void* subscriber) const;
    std::size_t subscriberCount() const { return entries_.size(); }

    // Calls each subscriber in the order they subscribed.
    void send(const JoystickReport& report);
    void clear();

  private:
    struct Entry {
        const void* subscriber;
        JoystickHandler handler;
        bool live = true;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};

JoystickNotice& onJoystickMove();
JoystickNotice& onJoystickMoveEnd();

// For a behaviour with On_JoystickMove and On_JoystickMoveEnd: both notifications at once.
template <class T>
void subscribe(T* subscriber) {
    onJoystickMove().subscribe(
        subscriber, [subscriber](const JoystickReport& r) { subscriber->On_JoystickMove(r); });
    onJoystickMoveEnd().subscribe(
        subscriber, [subscriber](const JoystickReport& r) { subscriber->On_JoystickMoveEnd(r); });
}

inline void unsubscribe(const void* subscriber) {
    onJoystickMove().unsubscribe(subscriber);
    onJoystickMoveEnd().unsubscribe(subscriber);
}

}  // namespace joystick
