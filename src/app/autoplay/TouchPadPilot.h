// Drives a touch-pad car (the dumper of the excavator levels) along its route the way a player
// does: one finger circling the on-screen steering wheel, another on the gas pad or the brake
// pad for the speed the way-points allow, and a tap on the gear pad where the route turns right
// back on itself (the car backs up to the next way-point).
#pragma once

#include "app/autoplay/MissionPilot.h"
#include "app/autoplay/Route.h"

#include <vector>

class CarController;
class Rotation;

namespace app::autoplay {

class TouchPadPilot : public MissionPilot {
  public:
    bool step(host::Scene& scene, Fingers& fingers, float dt) override;
    std::string whereabouts() const override;

  private:
    void markReverse(host::Vector3 start, host::Vector3 heading);
    void advance(host::Vector3 p, host::Vector3 forward);
    host::Vector3 lookahead(host::Vector3 p, float distance) const;
    void steer(const CarController& car, const Rotation& wheel, float wanted, Fingers& fingers);

    const CarController* car_ = nullptr;
    Route route_;
    std::string name_;
    std::size_t next_ = 0;
    host::Vector3 position_{};
    float fingerAngle_ = 90;  // degrees about the wheel centre, counter-clockwise on screen
    bool onWheel_ = false;
    int frames_ = 0;
    int gearTap_ = -1000;
    std::vector<bool> reverse_;  // by way-point: the leg to it is driven backwards
};

}  // namespace app::autoplay
