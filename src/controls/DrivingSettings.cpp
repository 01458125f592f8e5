// The settings screen's driving choices, handed to every vehicle of the vehicle package: the
// steering angle ("steer", 15 being the vehicles' own lock), the steering wheel ("steering" 2)
// or tilt steering ("steering" any other nonzero value) and four-wheel drive ("fourwheeldrive"
// exactly 1). The touch-pad car reads the same three keys itself.
#include "controls/DrivingSettings.h"

#include "common/PrefKeys.h"
#include "host/prefs/Prefs.h"

namespace {

const bool installed = (vehicle::setDriverSettingsSource(&drivingSettings), true);

}  // namespace

vehicle::DriverSettings drivingSettings() {
    const host::Prefs& prefs = host::prefs();
    vehicle::DriverSettings s;
    const int steer = prefs.getInt(PrefKeys::steer, PrefKeys::steerDefault);
    // A stored angle of 0 or less is taken as the default, as the touch-pad car takes it.
    s.steerScale = steer > 0 ? static_cast<float>(steer) / PrefKeys::steerDefault : 1.0f;
    // "steering": 0 the vehicle's own controls, steeringWheel the on-screen wheel, any other
    // value tilt (as the touch-pad car has always read a nonzero value).
    const int steering = prefs.getInt(PrefKeys::steering, 0);
    s.wheel = steering == PrefKeys::steeringWheel;
    s.tilt = steering != 0 && !s.wheel;
    s.fourWheelDrive = prefs.getInt(PrefKeys::fourwheeldrive, 0) == 1;
    return s;
}
