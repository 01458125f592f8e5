// The loading screen's indicators, frame by frame: which turn on game time (and stand still at
// a time scale of 0), the 72-degree steps, the ring's per-frame pulse, the looping fill and the
// percentage with its status text.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "flow/LoadingSpinners.h"
#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "support/FrameStepper.h"

namespace {

// Steps loading-screen widgets through a bare scene with a fixed frame time and compares their
// angle, fill or text after given frames. A test makes a widget through the fixture, sets its
// speed where needed, then steps and reads the transform, the Image or the Text objects. The fill
// speeds give exact binary steps per frame, so fills can be compared for equality. The time scale
// is shared by the whole process, so a test that sets it to 0 must raise it before it expects
// movement again.
constexpr float kFrame = 1.0f / 64;  // a frame time that sums without rounding

// The angle about z in degrees, in (-180, 180].
float zAngle(const host::Transform& t) {
    // fmod keeps the sign of its argument, so z is within (-360, 360) and one correction is
    // enough: 288 becomes -72 and -216 becomes 144.
    float z = std::fmod(t.eulerAngles().z, 360.0f);
    if (z > 180) z -= 360;
    if (z <= -180) z += 360;
    return z;
}

class LoadingSpinnersTest : public ::testing::Test {
  protected:
    void SetUp() override { host::resetProcessState(); }

    // A widget on its own UI object, started.
    template <class T>
    T& widget(host::Object* parent = nullptr) {
        // The counter starts again with each test's new fixture, so a test's first widget is
        // "widget1"; the expected log line about loadingtext.text relies on that name.
        host::Object& o = scene.createObject("widget" + std::to_string(++made), parent);
        o.addComponent<host::RectTransform>();
        // This points at the newest widget's Image only. Earlier widgets stay in the scene and go
        // on being stepped, but their fill is no longer reachable through this field.
        image = &o.addComponent<host::Image>();
        T& w = o.addComponent<T>();
        return w;
    }
    void step(int n = 1) { testing_support::stepFrames(scene, n, kFrame); }

    host::Scene scene{"loading", 2};
    host::Image* image = nullptr;
    int made = 0;
};

TEST_F(LoadingSpinnersTest, SpinnersTurnBySpeedTimesGameTimeAndStandStillAtTimeScaleZero) {
    struct Case {
        const char* name;
        std::function<TurningWidget&()> make;
        float direction;
    };
    // The written return types keep the results references; deduced ones would drop the reference
    // and yield values. The last column is the sign of the turn about z.
    const Case cases[] = {
        {"rotatetotate", [this]() -> TurningWidget& { return widget<rotatetotate>(); }, 1},
        {"SimpleLoading", [this]() -> TurningWidget& { return widget<SimpleLoading>(); }, -1},
        {"Loading", [this]() -> TurningWidget& { return widget<Loading>(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left the scale at 0, which would hold this widget still.
        host::time().timeScale = 1;
        TurningWidget& w = c.make();
        w.rotateSpeed = 64;
        step(10);  // one degree a frame
        EXPECT_NEAR(zAngle(w.transform()), 10 * c.direction, 1e-3);
        host::time().timeScale = 0;
        step(10);
        EXPECT_NEAR(zAngle(w.transform()), 10 * c.direction, 1e-3);
    }
}

TEST_F(LoadingSpinnersTest, DefaultSpeedIsTwoHundredDegreesASecond) {
    auto& w = widget<rotatetotate>();
    EXPECT_EQ(w.rotateSpeed, 200);
    // 8 / 64 s at 200 degrees a second is 25 degrees.
    step(8);  // an eighth of a second
    EXPECT_NEAR(zAngle(w.transform()), 25, 1e-3);
}

TEST_F(LoadingSpinnersTest, SteppingSpinnerJumpsInStepsOf72DegreesInTheWorld) {
    host::Object& parent = scene.createObject("tilted");
    // The tilt tells world rotation from local: a widget that set its local angle would read 45
    // degrees off in each row below.
    parent.transform().setEulerAngles({0, 0, 45});
    auto& w = widget<simplerotate>(&parent);
    w.rotateSpeed = 32;  // half a step a frame
    // currentvalue grows by 32 / 64 = 0.5 a frame and its whole part counts the steps of -72
    // degrees. Frame 1 has 0.5 and shows 0, frame 2 has 1 and shows -72, and frame 6 has 3, where
    // -216 reads as 144.
    const float expected[] = {0, -72, -72, -144, -144, 144};
    for (float z : expected) {
        step();
        SCOPED_TRACE(w.currentvalue);
        EXPECT_NEAR(zAngle(w.transform()), z, 1e-3);
    }
    EXPECT_EQ(w.currentvalue, 3.0f);
    host::time().timeScale = 0;
    step(5);
    EXPECT_EQ(w.currentvalue, 3.0f);
    EXPECT_NEAR(zAngle(w.transform()), 144, 1e-3);
}

TEST_F(LoadingSpinnersTest, RingPulsesItsFillOnceAFrameEvenAtTimeScaleZero) {
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        host::time().timeScale = scale;
        auto& ring = widget<Loading>();
        ring.openSpeed = 0.125f;
        ring.closeSpeed = 0.125f;
        ring.up = false;  // the start sets it
        image->setFillAmount(0.0625f);
        struct Step {
            float fill;
            bool up;
        };
        // From 0.0625 the fill gains 0.125 a frame. At 0.3125 the ring spends one frame turning
        // round with the fill unchanged, then shrinks. The step from 0.0625 would pass below zero
        // and stops at 0, and the next frame again only flips the direction. The same rows hold
        // for both scales because the amounts are per frame, not per second.
        const Step steps[] = {{0.1875f, true},  {0.3125f, true}, {0.3125f, false}, {0.1875f, false},
                              {0.0625f, false}, {0, false},      {0, true},        {0.125f, true}};
        for (const Step& s : steps) {
            step();
            EXPECT_EQ(image->fillAmount(), s.fill);
            EXPECT_EQ(ring.up, s.up);
        }
    }
}

TEST_F(LoadingSpinnersTest, ColourfulFillStartsEmptyGrowsWithGameTimeAndStartsOverWhenFull) {
    auto& w = widget<loadingcolorful>();
    EXPECT_EQ(w.speed, 0);
    w.speed = 32;  // half the bar a frame
    // A full bar is shown for one frame. The next frame only puts it back to 0, and growth resumes
    // the frame after.
    const float expected[] = {0.5f, 1, 0, 0.5f};
    step();  // starts at 0, then grows
    EXPECT_EQ(image->fillAmount(), 0.5f);
    for (float f : std::vector<float>(expected + 1, expected + 4)) {
        step();
        EXPECT_EQ(image->fillAmount(), f);
    }
    host::time().timeScale = 0;
    step(3);
    EXPECT_EQ(image->fillAmount(), 0.5f);
}

class LoadingTextTest : public LoadingSpinnersTest {
  protected:
    void SetUp() override {
        LoadingSpinnersTest::SetUp();
        // The loader is the only widget made here, so `image` stays the one it fills.
        loader = &widget<loadingtext>();
        percent = &scene.createObject("percent").addComponent<host::Text>();
        status = &scene.createObject("status").addComponent<host::Text>();
        loader->text = percent->object().refTo(percent);
        loader->textNormal = status->object().refTo(status);
    }
    loadingtext* loader = nullptr;
    host::Text* percent = nullptr;
    host::Text* status = nullptr;
};

TEST_F(LoadingTextTest, PercentAndStatusFollowTheFill) {
    loader->speed = 0;
    step();  // starts at 0
    struct Case {
        float fill;
        const char* percent;
        const char* status;  // "-": left as it was
    };
    // The percentage is cut down, not rounded: 0.335 gives 33%. The neighbouring rows bracket the
    // changes of status, between 0.335 and 0.345 and between 0.675 and 0.685.
    const Case cases[] = {
        {0.005f, "0%", "-"},
        {0.015f, "1%", "Loading..."},
        {0.335f, "33%", "Loading..."},
        {0.345f, "34%", "Downloading..."},
        {0.675f, "67%", "Downloading..."},
        {0.685f, "68%", "Please wait..."},
        {0.995f, "99%", "Please wait..."},
        {1, "0%", "-"},  // full: starts over, nothing else this frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        // The marker shows whether this frame wrote a status at all.
        status->text = "-";
        image->setFillAmount(c.fill);
        step();
        EXPECT_EQ(percent->text, c.percent);
        EXPECT_EQ(status->text, c.status);
    }
    EXPECT_EQ(image->fillAmount(), 0);
}

TEST_F(LoadingTextTest, FillGrowsWithGameTimeAndStartsOverWhenFull) {
    EXPECT_EQ(loader->speed, 200);
    loader->speed = 16;  // a quarter a frame
    // The first row expects 25%, so the start must clear this full bar before the first growth.
    image->setFillAmount(1);
    struct Step {
        const char* percent;
        const char* status;
    };
    const Step steps[] = {{"25%", "Loading..."},     {"50%", "Downloading..."},
                          {"75%", "Please wait..."}, {"100%", "Please wait..."},
                          {"0%", "Please wait..."},  {"25%", "Loading..."}};
    for (const Step& s : steps) {
        step();
        EXPECT_EQ(percent->text, s.percent);
        EXPECT_EQ(status->text, s.status);
    }
    host::time().timeScale = 0;
    step(4);
    EXPECT_EQ(percent->text, "25%");
    EXPECT_EQ(image->fillAmount(), 0.25f);
}

TEST_F(LoadingTextTest, MissingTextsAndImageAreReportedOnce) {
    loader->text.reset();
    step(3);
    int notSet = 0;
    for (const std::string& l : host::Log::instance().sinceSceneStart())
        notSet += l == "scene: loading: widget1: loadingtext.text is not set";
    EXPECT_EQ(notSet, 1);
    // At the default speed one frame adds 200 / 64 = 3.125, so the bar is full at once and gets
    // the last status. A frame that starts over leaves that status alone, and the missing
    // percentage text does not stop it from being written.
    EXPECT_EQ(status->text, "Please wait...");

    host::Object& bare = scene.createObject("bare");
    bare.addComponent<loadingcolorful>().speed = 1;
    step(3);
    int noImage = 0;
    for (const std::string& l : host::Log::instance().sinceSceneStart())
        noImage +=
            l == "scene: loading: bare: loadingcolorful finds no Image on its object to fill";
    EXPECT_EQ(noImage, 1);
}

}  // namespace
