// An on-screen steering wheel for a set of driving buttons, shown over its left and right
// buttons while the player has chosen the wheel on the settings screen (DriverSettings::wheel)
// and the set can steer. A finger, or the mouse, that presses the wheel turns it by circling
// about its centre; let go, it springs back. Its turn steers the set's vehicles in proportion.
// Sits on a UI object with an Image (the wheel picture); the arrows beneath it fade out while
// it is shown, and the wheel takes the taps that would land on them.
#pragma once

#include <vector>

#include "host/core/Behaviour.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "packages/vehicle/VehicleButtons.h"

namespace vehicle {

class SteeringWheel : public host::Behaviour {
  public:
    host::Ref<VehicleButtons> buttons;
    float fullTurn = 270;     // degrees of wheel turn for full lock
    float returnSpeed = 720;  // degrees per second back to the centre once let go

    void Update() override;
    void OnDisable() override;

    // Degrees from the centre, positive clockwise (to the right), within +-fullTurn.
    float turn() const { return turn_; }
    bool shown() const { return shown_; }

    static void bind(host::Binder<SteeringWheel>& b);

  private:
    static constexpr int kNobody = -2, kMouse = -1;
    void show(bool on);
    void follow();
    void grab(int who, host::Vector2 at);
    void turnTo(host::Vector2 at);
    float angleAt(host::Vector2 p) const;  // degrees about the wheel's centre, counter-clockwise

    int holder_ = kNobody;
    float lastAngle_ = 0;
    float turn_ = 0;
    bool shown_ = false;
    std::vector<float> arrowAlpha_;  // the left and right images' own alpha while faded
};

}  // namespace vehicle
