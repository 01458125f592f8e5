// Level 1 driven the same way under each driving setting and each way of giving input: the
// settings screen's choices change the car's path, and the keyboard's letters and the game pad
// drive the on-screen buttons as the arrows do.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ShippedScenes.h"
#include "common/PrefKeys.h"
#include "host/core/Object.h"
#include "host/prefs/Prefs.h"
#include "host/ui/Image.h"

namespace shipped_test {
namespace {

constexpr int kLevel1 = 3;

class DrivingSettingsTest : public ShippedScenes {
  protected:
    // Starts level 1, then races for three seconds with a right turn in the first two, the
    // phone tilted a little to the right throughout. Returns where car 1 ends up.
    host::Vector3 drive(const std::function<void(host::Input&, bool turning)>& hold) {
        loadShippedLadder("ladder.json");
        if (setting_) host::prefs().setInt(setting_, settingValue_);
        open(kLevel1);
        host::Input& in = host::input();
        in.setAcceleration({0.3f, 0, -1});
        for (int f = 1; f <= 220; ++f) {
            in.beginFrame();
            if (f == 10) in.setTouch(1, host::TouchPhase::Began, {640, 150});
            if (f == 11) in.setTouch(1, host::TouchPhase::Ended, {640, 150});
            if (f >= 40) hold(in, f < 160);
            runtime.frame(1.0f / 60.0f);
        }
        return at("car1").transform().position();
    }
    // A preference stored before each drive's level opens.
    const char* setting_ = nullptr;
    int settingValue_ = 0;

    host::Vector3 driveWithKeys(const char* race, const char* right) {
        return drive([=](host::Input& in, bool turning) {
            if (!in.getKey(race)) in.key(race, true);
            if (turning != in.getKey(right)) in.key(right, turning);
        });
    }
};

float apart(host::Vector3 a, host::Vector3 b) {
    return (a - b).magnitude();
}

TEST_F(DrivingSettingsTest, EverySettingChangesThePathOfTheCarInLevel1) {
    const host::Vector3 standard = driveWithKeys("up", "right");
    // The car went somewhere: it was driven, not left standing at the start.
    loadShippedLadder("ladder.json");
    open(kLevel1);
    const host::Vector3 parked = at("car1").transform().position();
    ASSERT_GT(apart(standard, parked), 12.0f);

    const struct {
        const char* key;
        int value;
    } settings[] = {
        {PrefKeys::steer, 30},          // twice the default angle: a tighter turn
        {PrefKeys::steer, 5},           // a third: a wider one
        {PrefKeys::steering, 1},        // tilt: the phone's lean keeps turning after the key
        {PrefKeys::fourwheeldrive, 1},  // the front wheels pull too
    };
    for (const auto& s : settings) {
        SCOPED_TRACE(std::string(s.key) + " = " + std::to_string(s.value));
        setting_ = s.key;
        settingValue_ = s.value;
        const host::Vector3 changed = driveWithKeys("up", "right");
        EXPECT_GT(apart(changed, standard), 1.0f);
        // Still driven, and still by the keys: the car left its place as far as before.
        EXPECT_GT(apart(changed, parked), 10.0f);
    }
}

TEST_F(DrivingSettingsTest, TheLettersAndTheGamePadDriveAsTheArrowsDo) {
    const host::Vector3 arrows = driveWithKeys("up", "right");
    EXPECT_LT(apart(driveWithKeys("w", "d"), arrows), 0.01f);
    const host::Vector3 pad = drive([](host::Input& in, bool turning) {
        in.setAxis("pad_righttrigger", 1);
        in.setAxis("pad_leftx", turning ? 1.0f : 0.0f);
    });
    EXPECT_LT(apart(pad, arrows), 0.01f);

    // Half the stick turns less than the full lock of the key; a trigger barely touched does
    // not race at all.
    const host::Vector3 gentle = drive([](host::Input& in, bool turning) {
        in.setAxis("pad_righttrigger", 1);
        in.setAxis("pad_leftx", turning ? 0.5f : 0.0f);
    });
    EXPECT_GT(apart(gentle, arrows), 1.0f);
    loadShippedLadder("ladder.json");
    open(kLevel1);
    const host::Vector3 parked = at("car1").transform().position();
    const host::Vector3 touched =
        drive([](host::Input& in, bool) { in.setAxis("pad_righttrigger", 0.1f); });
    EXPECT_LT(apart(touched, parked), 0.5f);
}

// A finger that circles the wheel's place a quarter turn clockwise and holds there while race is
// held: with the wheel chosen it steers the car to the right; with the buttons it does nothing.
TEST_F(DrivingSettingsTest, TheOnScreenWheelSteersWhenChosen) {
    auto circle = [frame = 0](host::Input& in, bool turning) mutable {
        if (!in.getKey("up")) in.key("up", true);
        ++frame;
        const host::Vector2 path[] = {{137, 205}, {180, 190}, {220, 150}, {240, 110}};
        if (frame <= 4)
            in.setTouch(3, frame == 1 ? host::TouchPhase::Began : host::TouchPhase::Moved,
                        path[frame - 1]);
        else if (turning)
            in.setTouch(3, host::TouchPhase::Stationary, path[3]);
        else if (in.touchCount() > 0 && in.getTouch(0)->phase != host::TouchPhase::Ended)
            in.setTouch(3, host::TouchPhase::Ended, path[3]);
    };
    const host::Vector3 straight = drive([](host::Input& in, bool) {
        if (!in.getKey("up")) in.key("up", true);
    });
    const host::Vector3 buttons = drive(circle);
    EXPECT_LT(apart(buttons, straight), 0.01f);  // the buttons take no circling finger

    setting_ = PrefKeys::steering;
    settingValue_ = PrefKeys::steeringWheel;
    const host::Vector3 wheel = drive(circle);
    EXPECT_GT(apart(wheel, straight), 2.0f);
    // A quarter turn of the wheel is a third of the lock: a wider turn than the right key's.
    setting_ = nullptr;
    EXPECT_GT(apart(wheel, driveWithKeys("up", "right")), 1.0f);
    EXPECT_TRUE(at("Canvas/carcontrols/carbuttons/left").getComponent<host::Image>()->color.a > 0)
        << "the arrows come back with the buttons";
}

}  // namespace
}  // namespace shipped_test
