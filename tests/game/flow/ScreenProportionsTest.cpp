// Reference-screen scaling of the controls, the back key, and sprites fitted to the screen's
// aspect or stretched over the camera's view.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "flow/MultiResSceneItem.h"
#include "flow/Utilsss.h"
#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/input/Input.h"
#include "host/render/Camera.h"
#include "host/render/SpriteRenderer.h"
#include "host/render/Texture.h"
#include "support/FrameStepper.h"
#include "support/LogLines.h"

namespace {

using testing_support::logged;

using host::Vector3;

// A screen size, then a reference value and its expected pixel value for each axis.
struct ScaleCase {
    int w, h;
    float valX, x;
    float valY, y;
};
void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.w << "x" << c.h;
}

class UtilsssScaleTest : public ::testing::TestWithParam<ScaleCase> {
  protected:
    // Screen size is process-wide input state, so one case must not inherit it from another.
    void SetUp() override { host::resetProcessState(); }
};

// The reference screen is 800 by 480. x is multiplied by width / 800 and y by height / 480,
// independently: on 2400x1080 the factors are 3 and 2.25, so 100 becomes 300 and 60 becomes 135.
TEST_P(UtilsssScaleTest, ReferencePixelsBecomeScreenPixels) {
    const ScaleCase& c = GetParam();
    host::input().setScreenSize(c.w, c.h);
    EXPECT_FLOAT_EQ(Utilsss::getX(c.valX), c.x);
    EXPECT_FLOAT_EQ(Utilsss::getY(c.valY), c.y);
    // The perc functions must agree with the get functions to the last bit, so these compare
    // exactly rather than within a float tolerance.
    EXPECT_EQ(Utilsss::percX(c.valX), Utilsss::getX(c.valX));
    EXPECT_EQ(Utilsss::percY(c.valY), Utilsss::getY(c.valY));
}

// The last row shows that there is no clamping: zero stays zero, and -48 on a 768 pixel high
// screen becomes -48 * 1.6 = -76.8.
INSTANTIATE_TEST_SUITE_P(Screens, UtilsssScaleTest,
                         ::testing::Values(ScaleCase{800, 480, 180, 180, 300, 300},
                                           ScaleCase{1600, 960, 180, 360, 300, 600},
                                           ScaleCase{1280, 720, 180, 288, 300, 450},
                                           ScaleCase{1920, 1080, 800, 1920, 480, 1080},
                                           ScaleCase{2400, 1080, 100, 300, 60, 135},
                                           ScaleCase{1024, 768, 0, 0, -48, -76.8f}));

// Walks one key through press, hold and release. Only the press may report true, otherwise holding
// the key for several frames would trigger the back action repeatedly.
TEST(UtilsssBackKey, OnlyTheFrameTheEscapeKeyGoesDown) {
    // A plain TEST has no fixture to do the reset, and a key left down by an earlier test would
    // spoil the first check.
    host::resetProcessState();
    EXPECT_FALSE(Utilsss::isBackKeyPressed());
    host::input().beginFrame();
    host::input().key("escape", true);
    EXPECT_TRUE(Utilsss::isBackKeyPressed());
    host::input().beginFrame();  // still held
    EXPECT_FALSE(Utilsss::isBackKeyPressed());
    host::input().key("escape", false);
    EXPECT_FALSE(Utilsss::isBackKeyPressed());
    // A different key going down in a fresh frame, to show that the check is tied to escape and
    // not to just any press.
    host::input().beginFrame();
    host::input().key("space", true);
    EXPECT_FALSE(Utilsss::isBackKeyPressed());
}

// Tests build the item, set the component's fields and then call start(). The order matters
// because the layout is adapted when the component starts, using the field values it finds then.
class MultiResTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetProcessState();
        host::Log::instance().sceneStarted();
    }
    // The object's name matters beyond this helper: the fault cases expect log lines that contain
    // "scene: menu: item:".
    host::Object& item(Vector3 position, Vector3 scale) {
        host::Object& o = scene.createObject("item");
        o.transform().setLocalPosition(position);
        o.transform().setLocalScale(scale);
        return o;
    }
    // The orthographic size is half the height of the view, so size 5 shows 10 world units from
    // top to bottom and 10 times the aspect from side to side.
    host::Camera& orthoCamera(const std::string& name, float size, const std::string& tag) {
        host::Object& o = scene.createObject(name);
        o.tag = tag;
        auto& cam = o.addComponent<host::Camera>();
        cam.orthographic = true;
        cam.orthographicSize = size;
        return cam;
    }
    // A sprite of `w` x `h` world units.
    static host::SpriteRef sprite(int w, int h) {
        auto tex = std::make_shared<host::Texture>();
        tex->name = "backdrop";
        tex->width = w;
        tex->height = h;
        auto s = std::make_shared<host::Sprite>();
        s->name = "backdrop";
        s->texture = tex;
        // One pixel per unit makes the texture's pixel size equal to the sprite's world size,
        // which lets the cases state sizes directly.
        s->pixelsPerUnit = 1;
        return s;
    }
    void start() { testing_support::stepFrame(scene); }

    host::Scene scene{"menu", 0};
};

// One expected number serves both position and scale, because the test starts both with an x of 2.
struct AspectCase {
    const char* name;
    int w, h;
    int refW, refH;
    float x;  // what local x = 2 (and local scale x = 2) becomes
};
void PrintTo(const AspectCase& c, std::ostream* os) {
    *os << c.name;
}

class MultiResAspectTest : public MultiResTest, public ::testing::WithParamInterface<AspectCase> {};

// x is multiplied by the screen's aspect over the reference aspect. For 1920x1080 against 800x480
// that is 1.7778 / 1.6667 = 1.0667, so 2 becomes 2.1333. y keeps its value, while z is flattened
// to 0 whatever it was.
TEST_P(MultiResAspectTest, XFollowsTheAspectYStaysZIsZero) {
    const AspectCase& c = GetParam();
    host::input().setScreenSize(c.w, c.h);
    host::Object& o = item({2, 1.5f, 4}, {2, 3, 5});
    auto& m = o.addComponent<MultiResSceneItem>();
    m.DefaultScreenWidth = c.refW;
    m.DefaultScreenHeight = c.refH;
    start();
    EXPECT_NEAR(o.transform().localPosition().x, c.x, 1e-4f);
    EXPECT_FLOAT_EQ(o.transform().localPosition().y, 1.5f);
    EXPECT_EQ(o.transform().localPosition().z, 0);
    EXPECT_NEAR(o.transform().localScale().x, c.x, 1e-4f);
    EXPECT_FLOAT_EQ(o.transform().localScale().y, 3);
    EXPECT_EQ(o.transform().localScale().z, 0);
}

// Narrower screens pull items inward: portrait 480x800 gives 0.6 / 1.6667 = 0.36, so 2 becomes
// 0.72. In the last row the reference has the screen's own aspect, so x stays 2 although the
// resolutions differ.
INSTANTIATE_TEST_SUITE_P(
    Screens, MultiResAspectTest,
    ::testing::Values(AspectCase{"reference_800x480", 800, 480, 800, 480, 2},
                      AspectCase{"wide_1920x1080", 1920, 1080, 800, 480, 2.133333f},
                      AspectCase{"tablet_1024x768", 1024, 768, 800, 480, 1.6f},
                      AspectCase{"tall_phone_2400x1080", 2400, 1080, 800, 480, 2.666667f},
                      AspectCase{"portrait_480x800", 480, 800, 800, 480, 0.72f},
                      AspectCase{"own_reference_1280x720", 1920, 1080, 1280, 720, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A switched-off adaptation leaves its vector wholly alone, including the z that would otherwise
// become 0. No reference size is set here, so the 2.1333 also pins the component's defaults to an
// aspect of 5 to 3.
TEST_F(MultiResTest, EachAdaptationCanBeSwitchedOff) {
    host::input().setScreenSize(1920, 1080);
    host::Object& keepScale = item({2, 1, 4}, {2, 3, 5});
    keepScale.addComponent<MultiResSceneItem>().MultiresScale = false;
    host::Object& keepPosition = item({2, 1, 4}, {2, 3, 5});
    keepPosition.addComponent<MultiResSceneItem>().MultiresPosition = false;
    start();
    EXPECT_EQ(keepScale.transform().localScale(), Vector3(2, 3, 5));
    EXPECT_NEAR(keepScale.transform().localPosition().x, 2.133333f, 1e-4f);
    EXPECT_EQ(keepPosition.transform().localPosition(), Vector3(2, 1, 4));
    EXPECT_NEAR(keepPosition.transform().localScale().x, 2.133333f, 1e-4f);
}

// The sprite's size is in world units, and scale is what the background must end up with.
struct BackgroundCase {
    const char* name;
    int w, h;
    int spriteW, spriteH;
    float orthoSize;
    Vector3 scale;
};
void PrintTo(const BackgroundCase& c, std::ostream* os) {
    *os << c.name;
}

class MultiResBackgroundTest : public MultiResTest,
                               public ::testing::WithParamInterface<BackgroundCase> {};

// Scale is the view's size divided by the sprite's. At size 3 on 800x480 the view is 6 high and 10
// wide, so a 16 by 10 sprite needs 10 / 16 = 0.625 and 6 / 10 = 0.6.
TEST_P(MultiResBackgroundTest, TheSpriteFillsTheMainCamerasView) {
    const BackgroundCase& c = GetParam();
    host::input().setScreenSize(c.w, c.h);
    orthoCamera("Main Camera", c.orthoSize, "MainCamera");
    // The odd starting scale of 7 shows that the fitted scale replaces the old one instead of
    // multiplying it.
    host::Object& bg = item({1, 2, 3}, {7, 7, 7});
    bg.addComponent<host::SpriteRenderer>().sprite = sprite(c.spriteW, c.spriteH);
    bg.addComponent<MultiResSceneItem>().isBackground = true;
    start();
    EXPECT_NEAR(bg.transform().localScale().x, c.scale.x, 1e-4f);
    EXPECT_NEAR(bg.transform().localScale().y, c.scale.y, 1e-4f);
    EXPECT_EQ(bg.transform().localScale().z, 0);
    EXPECT_EQ(bg.transform().localPosition(), Vector3(1, 2, 3));  // a background never moves
}

// The axes are fitted separately, so a sprite whose aspect differs from the view is stretched: a 2
// to 1 sprite on a 4 to 3 screen gets 1 and 1.5.
INSTANTIATE_TEST_SUITE_P(
    Screens, MultiResBackgroundTest,
    ::testing::Values(BackgroundCase{"two_to_one", 1000, 500, 10, 5, 5, {2, 2, 0}},
                      BackgroundCase{"wide_1920x1080", 1920, 1080, 10, 5, 5, {1.777778f, 2, 0}},
                      BackgroundCase{"reference_800x480", 800, 480, 16, 10, 3, {0.625f, 0.6f, 0}},
                      BackgroundCase{"tablet_4_to_3", 1024, 768, 20, 10, 7.5f, {1, 1.5f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The cameras differ in size so that the result tells which was used. Size 10 at 2 to 1 shows 40
// by 20 units, which is 4 times the 10 by 5 sprite; the main camera would give 2.
TEST_F(MultiResTest, ABackgroundUsesItsOwnCameraOverTheMainOne) {
    host::input().setScreenSize(1000, 500);
    orthoCamera("Main Camera", 5, "MainCamera");
    host::Camera& menuCam = orthoCamera("menu camera", 10, "Untagged");
    host::Object& bg = item({}, {1, 1, 1});
    bg.addComponent<host::SpriteRenderer>().sprite = sprite(10, 5);
    auto& m = bg.addComponent<MultiResSceneItem>();
    m.isBackground = true;
    m.camera = menuCam.object().refTo(&menuCam);
    start();
    EXPECT_NEAR(bg.transform().localScale().x, 4, 1e-4f);
    EXPECT_NEAR(bg.transform().localScale().y, 4, 1e-4f);
}

// A main camera is present, so the absent renderer is the sole reason for doing nothing. This case
// is silent, unlike a renderer that has no sprite, which is reported.
TEST_F(MultiResTest, ABackgroundWithoutASpriteRendererIsLeftAlone) {
    host::input().setScreenSize(1920, 1080);
    orthoCamera("Main Camera", 5, "MainCamera");
    host::Object& bg = item({2, 1, 4}, {2, 3, 5});
    bg.addComponent<MultiResSceneItem>().isBackground = true;
    start();
    EXPECT_EQ(bg.transform().localScale(), Vector3(2, 3, 5));
    EXPECT_EQ(bg.transform().localPosition(), Vector3(2, 1, 4));
    EXPECT_TRUE(host::Log::instance().sinceSceneStart().empty());
}

// Each row spoils one input and keeps the others valid, so the expected line can come only from
// that fault.
struct FaultCase {
    const char* name;
    bool background;
    bool withSprite;
    bool withCamera;
    int refW, refH;
    int screenH;
    const char* line;
};
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class MultiResFaultTest : public MultiResTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(MultiResFaultTest, IsReportedAndTheLayoutStays) {
    const FaultCase& c = GetParam();
    host::input().setScreenSize(1920, c.screenH);
    if (c.withCamera) orthoCamera("Main Camera", 5, "MainCamera");
    host::Object& o = item({2, 1, 4}, {2, 3, 5});
    // The renderer is added even when the sprite is withheld. Without it the background would be
    // left alone silently and the expected line would never be logged.
    if (c.background)
        o.addComponent<host::SpriteRenderer>().sprite = c.withSprite ? sprite(10, 5) : nullptr;
    auto& m = o.addComponent<MultiResSceneItem>();
    m.isBackground = c.background;
    m.DefaultScreenWidth = c.refW;
    m.DefaultScreenHeight = c.refH;
    start();
    // Both vectors must be untouched, z included, so a fault has to be found before anything is
    // written to the transform.
    EXPECT_EQ(o.transform().localScale(), Vector3(2, 3, 5));
    EXPECT_EQ(o.transform().localPosition(), Vector3(2, 1, 4));
    EXPECT_TRUE(logged(c.line));
}

// The three reference and screen faults concern ordinary items, the last two backgrounds. Zero and
// negative references are rejected alike, and a screen height of 0 would otherwise be a divisor in
// the aspect.
INSTANTIATE_TEST_SUITE_P(
    SceneData, MultiResFaultTest,
    ::testing::Values(
        FaultCase{"zero_reference_width", false, false, true, 0, 480, 1080,
                  "scene: menu: item: MultiResSceneItem.DefaultScreenWidth must be a positive "
                  "number of pixels; left as laid out"},
        FaultCase{"negative_reference_height", false, false, true, 800, -480, 1080,
                  "scene: menu: item: MultiResSceneItem.DefaultScreenHeight must be a positive "
                  "number of pixels; left as laid out"},
        FaultCase{"screen_without_height", false, false, true, 800, 480, 0,
                  "scene: menu: item: MultiResSceneItem finds a screen without height; left as "
                  "laid out"},
        FaultCase{"background_without_camera", true, true, false, 800, 480, 1080,
                  "scene: menu: item: MultiResSceneItem.camera is not set and the scene has no "
                  "main camera; background left as is"},
        FaultCase{"background_without_sprite", true, false, true, 800, 480, 1080,
                  "scene: menu: item: MultiResSceneItem finds no sprite on the SpriteRenderer; "
                  "background left as is"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
