// Routine scheduling against the frame clock.
#include "host/core/Routine.h"

namespace host {

namespace {
// A wait that ends within this much of the frame's time counts as ended: 6 frames of 1/60 s
// must make 0.1 s even though the sum is not exact in binary.
constexpr double kTimeSlack = 1e-6;
}  // namespace

RoutineClock& RoutineClock::current() {
    static RoutineClock clock;
    return clock;
}

bool Routine::ready() const {
    if (done()) return false;
    auto& p = handle_.promise();
    auto& c = RoutineClock::current();
    if (c.frame < p.earliestFrame) return false;
    if (c.scaledTime + kTimeSlack < p.resumeAtScaled) return false;
    if (c.realTime + kTimeSlack < p.resumeAtReal) return false;
    if (p.until && !p.until()) return false;
    return true;
}

void Routine::resumeIfReady() {
    if (!ready()) return;
    auto& p = handle_.promise();
    p.until = nullptr;
    handle_.resume();
}

void Routine::begin() {
    if (!done()) handle_.resume();
}

static void arm(Routine::Handle h, double scaled, double real) {
    auto& c = RoutineClock::current();
    auto& p = h.promise();
    p.earliestFrame = c.frame + 1;
    p.resumeAtScaled = c.scaledTime + scaled;
    p.resumeAtReal = c.realTime + real;
    p.until = nullptr;
}

void Wait::await_suspend(Routine::Handle h) const noexcept { arm(h, seconds, 0); }
void WaitRealtime::await_suspend(Routine::Handle h) const noexcept { arm(h, 0, seconds); }
void NextFrame::await_suspend(Routine::Handle h) const noexcept { arm(h, 0, 0); }
void WaitUntil::await_suspend(Routine::Handle h) const noexcept {
    arm(h, 0, 0);
    h.promise().until = condition;
}

}  // namespace host
