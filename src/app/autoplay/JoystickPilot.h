// Plays the on-foot parts of the pizza levels with the movement stick: walks the character to
// whatever the story wants touched next (the counter, the car, a customer's door, the cash
// spot), by way of the character's own way-points where the level lays some out (a course
// between obstacles), and, when the pizza car rolls up beside a customer's door, brakes and
// taps the out-of-car button.
#pragma once

#include <string>

#include "app/autoplay/MissionPilot.h"
#include "app/autoplay/Route.h"
#include "host/core/Math.h"

namespace joystick {
class Joystick;
}

namespace app::autoplay {

class JoystickPilot : public MissionPilot {
  public:
    // The car stops for the door once it is this close to it (metres, on the ground).
    static constexpr float kParkDistance = 11;

    bool step(host::Scene& scene, Fingers& fingers, float dt) override;
    std::string whereabouts() const override;

    // The stick's value that walks a character facing `forward` towards `to` (both flat):
    // turn towards it, walk on once it is roughly ahead.
    static host::Vector2 stickFor(host::Vector3 forward, host::Vector3 to);

  private:
    bool park(host::Scene& scene, Fingers& fingers);
    bool walk(host::Scene& scene, Fingers& fingers);

    bool holding_ = false;  // the stick's finger was down last frame
    std::string routeOf_;   // the character whose way-points `route_` holds
    Route route_;
    std::size_t next_ = 0;  // the way-point walked to; past the end, the story's target
    std::string where_ = "nobody walked yet";
};

}  // namespace app::autoplay
