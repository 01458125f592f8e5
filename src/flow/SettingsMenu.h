// The settings screen: the steering angle at full wheel turn, how the player steers (the
// buttons, tilt or an on-screen wheel), and four-wheel drive, each kept in the preferences every
// vehicle reads. Back (the
// button, or the back key on Android) returns to the main menu.
#pragma once

#include "host/core/Behaviour.h"
#include "host/core/Registry.h"
#include "host/core/SceneFault.h"
#include "host/ui/Text.h"

class SettingsMenu : public host::Behaviour {
  public:
    // Where the screen sits in the ladder, and where back leads.
    static constexpr int kSceneIndex = 1;
    static constexpr int kMainMenuIndex = 0;

    // The texts that show each setting.
    host::Ref<host::Text> steerText;           // the angle in degrees
    host::Ref<host::Text> steeringText;        // "Buttons", "Tilt" or "Wheel"
    host::Ref<host::Text> fourWheelDriveText;  // "On" or "Off"

    // The angles the -/+ buttons step through, in degrees of front-wheel angle at full turn.
    int steerMin = 5;
    int steerMax = 40;
    int steerStep = 5;

    void Start() override;
    void Update() override;

    // Bound to the screen's buttons.
    void steerDown();
    void steerUp();
    void toggleSteering();
    void toggleFourWheelDrive();
    void back();
    // Bound to the main menu's settings button (on a SettingsMenu that stays disabled there).
    void open();

    // The angle the car steers with: the stored one, or the default when none (or no positive
    // one) is stored.
    static int steerAngle();
    // What the steering setting shows for a stored value.
    static const char* steeringName(int value);

    static void bind(host::Binder<SettingsMenu>& b);

  private:
    struct Range {
        int min, max, step;
    };
    Range range();
    void setSteer(int angle);
    void show();

    host::FaultOnce faults_;
};
