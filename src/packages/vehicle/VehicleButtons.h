// The five on-screen driving buttons of a vehicle: race, brake, handbrake, left, right. Each is
// a UI button with an image widget on its object; missions hide a button by switching that
// image off (the button object stays active), and a hidden button takes no input, neither
// from a pointer nor from its keys or pad controls. Several vehicles may name the same set.
#pragma once

#include <array>

#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/ui/Button.h"

namespace vehicle {

enum class Control { Race, Brake, Handbrake, Left, Right };
inline constexpr std::array<Control, 5> kControls{Control::Race, Control::Brake, Control::Handbrake,
                                                  Control::Left, Control::Right};

class VehicleButtons : public host::Component {
  public:
    host::Ref<host::Button> race, brake, handbrake, left, right;
    // -1 .. 1 from the set's steering wheel while it is shown (SteeringWheel writes it), else 0.
    float wheelSteer = 0;

    // The button is there, on an active object, with its image switched on.
    bool shown(Control c) const;
    // Shown, and held down by a touch or the mouse, by one of its keys or by the game pad.
    bool held(Control c) const;
    // -1 full left .. 1 full right: the left and right buttons, or the pad's stick or the
    // steering wheel when turned further than they ask (their amount kept: they steer gently).
    float steering() const;
    // The left or the right button is shown: the player steers this set.
    bool steeringShown() const;
    // Any of the five is shown: the set is on screen.
    bool anyShown() const;

    // The field and the keys of each control: "race" / "up", "w"; "brake" / "down", "s";
    // "handbrake" / "space"; "left" / "left", "a"; "right" / "right", "d".
    static const char* fieldName(Control c);
    static const char* keyName(Control c);
    static const char* secondKeyName(Control c);  // "" when there is none

    // The game pad, as the input snapshot names it: the right trigger races, the left one
    // brakes, A is the handbrake, the stick and the pad's arrows steer.
    static constexpr const char* kPadRaceAxis = "pad_righttrigger";
    static constexpr const char* kPadBrakeAxis = "pad_lefttrigger";
    static constexpr const char* kPadSteerAxis = "pad_leftx";
    static constexpr const char* kPadHandbrake = "pad_a";
    // The pad button a horn control listens to (the set has no horn of its own).
    static constexpr const char* kPadHorn = "pad_x";
    // A trigger pressed this far holds its pedal; the stick steers once past the dead zone.
    static constexpr float kTriggerPress = 0.2f;
    static constexpr float kStickDeadZone = 0.15f;

    static void bind(host::Binder<VehicleButtons>& b);

  protected:
    void onAwake() override;

  private:
    const host::Ref<host::Button>& button(Control c) const;
    static bool padHeld(Control c);
};

}  // namespace vehicle
