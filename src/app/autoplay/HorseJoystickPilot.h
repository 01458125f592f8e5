// The autopilot's hand on the movement stick: while a joystick walks a character (a horse, the
// stable boy's charge), it holds a finger on that stick and steers the character along its
// route, the way-points under "autopilot/<character>". When the stick in use changes (the
// next horse's turn) it lifts the finger and puts it down on the new one.
#pragma once

#include <string>

#include "app/autoplay/MissionPilot.h"
#include "app/autoplay/Route.h"

namespace joystick {
class Joystick;
}

namespace app::autoplay {

class HorseJoystickPilot : public MissionPilot {
  public:
    bool step(host::Scene& scene, Fingers& fingers, float dt) override;
    std::string whereabouts() const override;

    // The stick's value that walks a character standing at `at`, facing `forward`, towards
    // `target`: sideways turns (full beyond 45 degrees), forward slows in tight turns.
    static host::Vector2 stickFor(host::Vector3 at, host::Vector3 forward, host::Vector3 target);

  private:
    static constexpr int kFinger = 6;

    const joystick::Joystick* held_ = nullptr;
    int horseLevel_ = 0;   // 0 not looked yet, 1 the level has horses, 2 it has none
    bool lifted_ = false;  // the finger was lifted for one frame before a new stick
    std::string character_;
    Route route_;
    std::size_t next_ = 0;
    host::Vector3 lastPosition_{};
};

}  // namespace app::autoplay
