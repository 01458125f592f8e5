// The process clock, and the routine clock that follows it.
#include "host/core/Time.h"

#include "host/core/Routine.h"

namespace host {

Time& time() {
    static Time t;
    return t;
}

void Time::advance(float unscaledDelta) {
    unscaledDeltaTime = unscaledDelta;
    deltaTime = unscaledDelta * (timeScale > 0 ? timeScale : 0);
    time += deltaTime;
    timeSinceLevelLoad += deltaTime;
    realtimeSinceStartup += unscaledDelta;
    ++frameCount;
    auto& clock = RoutineClock::current();
    clock.scaledTime = time;
    clock.realTime = realtimeSinceStartup;
    clock.frame = frameCount;
}

}  // namespace host

#include "host/core/Registry.h"

namespace host {
HOST_PROCESS_STATE(time() = Time{}; RoutineClock::current() = RoutineClock{});
}  // namespace host
