// The settings screen, run from the game's own scene file: the -/+ buttons step the steering
// angle through its range (and bring stored values from outside it back onto it), the toggles
// flip the front-wheel display and four-wheel drive as the car reads them, the texts follow,
// back and the phone's back key reach the main menu, and the car then drives with what was
// chosen. Bad scene data is reported, never fatal.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "MenuFlowSupport.h"
#include "common/PrefKeys.h"
#include "flow/SettingsMenu.h"
#include "game/controls/CarWorld.h"
#include "host/core/Log.h"
#include "host/prefs/Prefs.h"
#include "host/render/Image.h"
#include "host/render/Texture.h"
#include "host/ui/Button.h"
#include "host/ui/Text.h"
#include "support/FrameStepper.h"

namespace {

using menu_test::MenuFlowTest;

constexpr int kAbsent = -1000;  // the key is not in the store

class SettingsMenuTest : public MenuFlowTest {
  protected:
    // The game's settings screen at its ladder index; back leads to the fixture's main menu.
    void openSettings() {
        const auto file = std::filesystem::path(HAULAGE_SOURCE_DIR) / "scenes/settings_menu.json";
        auto r = host::scenes().openFile(file, SettingsMenu::kSceneIndex);
        ASSERT_TRUE(r.loaded) << (r.problems.empty() ? "" : r.problems.front().text());
        frame();
    }
    void store(const char* key, int value) {
        if (value != kAbsent) host::prefs().setInt(key, value);
    }
    int stored(const char* key) {
        return host::prefs().hasKey(key) ? host::prefs().getInt(key) : kAbsent;
    }
    void press(const std::string& button) {
        component<host::Button>("Canvas/" + button).click();
        frame();
    }
    std::string shown(const std::string& path) { return component<host::Text>(path).text; }
};

TEST_F(SettingsMenuTest, SteerButtonsStepThroughTheRangeAndBringStrayAnglesOntoIt) {
    struct Case {
        int before;  // stored "steer"
        const char* button;
        int after;  // stored afterwards
    };
    const Case cases[] = {
        {kAbsent, "plus", 20}, {kAbsent, "minus", 10},  // from the car's default 15
        {5, "minus", 5},       {5, "plus", 10},         // the bottom of the range holds
        {40, "plus", 40},      {40, "minus", 35},       // so does the top
        {17, "plus", 20},      {17, "minus", 15},       // off the grid: to its neighbours
        {0, "plus", 20},       {-3, "minus", 10},       // the car steers these with 15
        {100, "minus", 40},    {100, "plus", 100},      // above the range: down to its top
        {3, "plus", 5},        {3, "minus", 3},         // below it: up to its bottom
        {42, "minus", 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " " + c.button);
        host::prefs().clear();
        store(PrefKeys::steer, c.before);
        openSettings();
        press("steer/" + std::string(c.button));
        EXPECT_EQ(stored(PrefKeys::steer), c.after);
        EXPECT_EQ(shown("Canvas/steer/value"), std::to_string(c.after));
    }
}

TEST_F(SettingsMenuTest, ScreenShowsTheAngleTheCarSteersWith) {
    const struct {
        int stored;
        const char* shown;
    } cases[] = {{kAbsent, "15"}, {30, "30"}, {17, "17"}, {0, "15"}, {-8, "15"}, {90, "90"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        host::prefs().clear();
        store(PrefKeys::steer, c.stored);
        openSettings();
        EXPECT_EQ(shown("Canvas/steer/value"), c.shown);
        EXPECT_EQ(stored(PrefKeys::steer), c.stored);  // opening the screen writes nothing
    }
    // A value written while the screen is open shows in the next frame.
    host::prefs().setInt(PrefKeys::steer, 25);
    frame();
    EXPECT_EQ(shown("Canvas/steer/value"), "25");
}

TEST_F(SettingsMenuTest, TogglesFlipTheModesAsTheCarReadsThem) {
    struct Case {
        const char* key;
        const char* toggle;  // its label shows the mode
        int before;
        const char* shownBefore;
        int after;
        const char* shownAfter;
        int modes;  // presses that bring it back round
    };
    // "steering": 0 buttons, 2 the wheel, any other value tilt; only exactly 1 is four-wheel
    // drive.
    const Case cases[] = {
        {PrefKeys::steering, "steering/toggle", kAbsent, "Buttons", 1, "Tilt", 3},
        {PrefKeys::steering, "steering/toggle", 1, "Tilt", 2, "Wheel", 3},
        {PrefKeys::steering, "steering/toggle", 2, "Wheel", 0, "Buttons", 3},
        {PrefKeys::steering, "steering/toggle", -7, "Tilt", 2, "Wheel", 3},
        {PrefKeys::fourwheeldrive, "fourwheeldrive/toggle", kAbsent, "Off", 1, "On", 2},
        {PrefKeys::fourwheeldrive, "fourwheeldrive/toggle", 1, "On", 0, "Off", 2},
        {PrefKeys::fourwheeldrive, "fourwheeldrive/toggle", 2, "Off", 1, "On", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.before));
        host::prefs().clear();
        store(c.key, c.before);
        openSettings();
        const std::string label = "Canvas/" + std::string(c.toggle) + "/label";
        EXPECT_EQ(shown(label), c.shownBefore);
        press(c.toggle);
        EXPECT_EQ(stored(c.key), c.after);
        EXPECT_EQ(shown(label), c.shownAfter);
        EXPECT_EQ(stored(PrefKeys::steer), kAbsent);  // each button writes its own key only
        for (int i = 1; i < c.modes; ++i) press(c.toggle);
        EXPECT_EQ(shown(label), c.shownBefore);  // round the modes and back
    }
}

TEST_F(SettingsMenuTest, BackButtonAndTheAndroidBackKeyReturnToTheMainMenu) {
    openSettings();
    press("back");
    EXPECT_EQ(host::scenes().currentIndex(), SettingsMenu::kMainMenuIndex);

    // Escape is the phone's back key only on Android.
    openSettings();
    backKey();
    EXPECT_EQ(host::scenes().currentIndex(), SettingsMenu::kSceneIndex);
    host::input().setPlatform(host::Platform::Android);
    backKey();
    EXPECT_EQ(host::scenes().currentIndex(), SettingsMenu::kMainMenuIndex);
}

TEST_F(SettingsMenuTest, CarDrivesWithTheChosenSettings) {
    openSettings();
    for (int i = 0; i < 3; ++i) press("steer/plus");  // 15 to 30 degrees
    press("steering/toggle");
    press("fourwheeldrive/toggle");
    ASSERT_EQ(stored(PrefKeys::steer), 30);

    host::input().setScreenSize(800, 480);
    host::input().setPlatform(host::Platform::Android);
    host::textures().add("steering", host::Bitmap(car_test::kWheelImage, car_test::kWheelImage));
    car_test::CarWorld w;
    w.build();
    EXPECT_FLOAT_EQ(w.controller->divider, 9);
    EXPECT_TRUE(w.controller->isFourWheelDrive);

    // The wheel turned all the way clockwise (the last 10 degrees by a drag in its upper half,
    // about its centre at screen (105, 105)) steers the front wheels by the chosen angle.
    auto onWheel = [](float degrees) {
        const float r = degrees * host::kDeg2Rad;
        return host::Vector2{105 + 50 * std::cos(r), 105 + 50 * std::sin(r)};
    };
    Rotation& wheel = *w.wheel;
    wheel.total = 260;
    const host::Vector2 a = onWheel(60.5f), b = onWheel(50.5f);
    wheel.OnDown(a.x, a.y);
    wheel.OnDrag(b.x, b.y);
    wheel.OnDrag(b.x, b.y);
    w.frame([](host::Input& in) { in.setAcceleration({0.5f, 0, -1}); });
    EXPECT_FLOAT_EQ(w.wheels[0]->steerAngle, 30);
    EXPECT_FLOAT_EQ(w.wheels[1]->steerAngle, 30);
    // The discs follow the tilt (20 degrees per unit along x), not the wheels.
    EXPECT_NEAR(w.discs[0]->transform().localEulerAngles().y, 10, 1e-3f);
}

// A screen built in code, without its texts and with the range the case gives.
TEST(SettingsMenuFaultTest, BadSceneDataIsReportedOnceAndTheDefaultsStandIn) {
    struct Case {
        int min, max, step;
        const char* line;  // after "scene: settings_faults: settings: SettingsMenu."
    };
    const Case cases[] = {
        {0, 40, 5, "steerMin is 0, not a positive angle; using 5 to 40"},
        {5, 3, 5, "steerMax is 3, below steerMin 5; using 5 to 40"},
        {5, 40, 0, "steerStep is 0, not a positive step; using 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        host::resetProcessState();
        host::Scene scene{"settings_faults", SettingsMenu::kSceneIndex};
        scene.beginBuild();
        auto& menu = scene.createObject("settings").addComponent<SettingsMenu>();
        menu.steerMin = c.min;
        menu.steerMax = c.max;
        menu.steerStep = c.step;
        scene.finishBuild();
        testing_support::stepFrames(scene, 3);
        menu.steerUp();
        menu.steerUp();
        EXPECT_EQ(host::prefs().getInt(PrefKeys::steer), 25);  // 15, 20, 25 on the default grid

        const std::string prefix = "scene: settings_faults: settings: SettingsMenu.";
        const std::string lines[] = {prefix + c.line, prefix + "steerText is not set",
                                     prefix + "steeringText is not set",
                                     prefix + "fourWheelDriveText is not set"};
        for (const std::string& line : lines) {
            const auto& log = host::Log::instance().sinceSceneStart();
            EXPECT_EQ(std::count(log.begin(), log.end(), line), 1) << line;
        }
    }
}

}  // namespace
