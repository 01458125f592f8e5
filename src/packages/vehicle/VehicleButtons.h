// The five on-screen driving buttons of a vehicle: race, brake, handbrake, left, right. Each is
// a UI button with an image widget on its object; missions hide a button by switching that
// image off (the button object stays active), and a hidden button takes no input, neither
// from a pointer nor from its key. Several vehicles may name the same set.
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

    // The button is there, on an active object, with its image switched on.
    bool shown(Control c) const;
    // Shown, and held down by a touch or the mouse, or by its key.
    bool held(Control c) const;
    // Any of the five is shown: the set is on screen.
    bool anyShown() const;

    // The field and the key of each control: "race" / "up", "brake" / "down",
    // "handbrake" / "space", "left" / "left", "right" / "right".
    static const char* fieldName(Control c);
    static const char* keyName(Control c);

    static void bind(host::Binder<VehicleButtons>& b);

  protected:
    void onAwake() override;

  private:
    const host::Ref<host::Button>& button(Control c) const;
};

}  // namespace vehicle
