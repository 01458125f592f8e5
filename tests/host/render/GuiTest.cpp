// The immediate-mode GUI pass: rotation about a pivot applies to later draws only, colour and
// depth are recorded per draw, and each pass starts from a clean state.
#include <gtest/gtest.h>

#include <cmath>

#include "host/core/Behaviour.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/render/Gui.h"

using namespace host;

namespace {

class GuiPass : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        tex_ = textures().add("wheel", Bitmap(256, 256));
        gui().beginPass();
    }
    void TearDown() override { resetProcessState(); }

    static void expectPoint(Vector2 got, Vector2 want, const char* what) {
        EXPECT_NEAR(got.x, want.x, 1e-2f) << what;
        EXPECT_NEAR(got.y, want.y, 1e-2f) << what;
    }
    TextureRef tex_;
};

// Draws like the steering wheel: depth 2, opaque white, turned about its centre.
class WheelProbe : public Behaviour {
  public:
    float total = 0;
    void OnGUI() override {
        gui().setDepth(2);
        gui().setColor(Color::white());
        gui().rotateAroundPivot(total, {80, 330});
        gui().drawTexture({30, 280, 100, 100}, loadTexture("wheel"));
    }
};
HOST_REGISTER_COMPONENT(WheelProbe, "GuiTestWheelProbe");

}  // namespace

TEST_F(GuiPass, RotationAboutAPivotTurnsOnlyLaterDraws) {
    gui().drawTexture({0, 0, 10, 10}, tex_);
    gui().rotateAroundPivot(90, {50, 25});
    gui().drawTexture({0, 0, 100, 50}, tex_);

    const auto& d = gui().draws();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].angle, 0);
    EXPECT_TRUE(d[0].matrix.isIdentity());
    expectPoint(d[0].corners[2], {10, 10}, "first draw untouched");

    EXPECT_NEAR(d[1].angle, 90, 1e-4f);
    expectPoint(d[1].pivot, {50, 25}, "pivot");
    EXPECT_EQ(d[1].rect, (Rect{0, 0, 100, 50}));
    // Clockwise on screen (y grows downwards): the top-left corner swings to the top-right.
    expectPoint(d[1].corners[0], {75, -25}, "top-left");
    expectPoint(d[1].corners[1], {75, 75}, "top-right");
    expectPoint(d[1].corners[2], {25, 75}, "bottom-right");
    expectPoint(d[1].corners[3], {25, -25}, "bottom-left");
}

TEST_F(GuiPass, RotationsAddUpAndCancel) {
    // The radar turns the map by minus the heading, draws, and turns back by plus it.
    const Vector2 centre{1080, 520};
    gui().rotateAroundPivot(-30, centre);
    gui().drawTexture({1000, 440, 160, 160}, tex_);
    gui().rotateAroundPivot(30, centre);
    gui().drawTexture({1070, 510, 20, 20}, tex_);
    gui().rotateAroundPivot(20, {0, 0});
    gui().rotateAroundPivot(25, {0, 0});
    gui().drawTexture({10, 0, 1, 1}, tex_);

    const auto& d = gui().draws();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_NEAR(d[0].angle, -30, 1e-4f);
    expectPoint(d[0].pivot, centre, "pivot of the map");
    EXPECT_NEAR(d[1].angle, 0, 1e-4f);
    expectPoint(d[1].corners[0], {1070, 510}, "icon upright again");
    expectPoint(d[1].corners[2], {1090, 530}, "icon upright again");
    EXPECT_NEAR(d[2].angle, 45, 1e-4f);
    expectPoint(d[2].corners[0], {7.0711f, 7.0711f}, "two turns about the origin");
}

TEST_F(GuiPass, EachPivotIsAScreenPointNotTurnedByEarlierRotations) {
    gui().rotateAroundPivot(90, {0, 0});
    gui().rotateAroundPivot(90, {10, 0});
    gui().drawTexture({1, 0, 0, 0}, tex_);
    // (1, 0) turns about the origin to (0, 1), then about (10, 0) to (9, -10).
    expectPoint(gui().draws().at(0).corners[0], {9, -10}, "second turn about its own pivot");
    EXPECT_NEAR(std::fabs(gui().draws().at(0).angle), 180, 1e-3f);  // a half turn either way
}

TEST_F(GuiPass, ColourAndDepthAreTakenAtEachDraw) {
    gui().setColor({1, 0.5f, 0.25f, 0.5f});
    gui().setDepth(3);
    gui().drawTexture({0, 0, 1, 1}, tex_);
    gui().setColor({1, 1, 1, 1});
    gui().setDepth(-1);
    gui().drawTexture({0, 0, 1, 1}, tex_);
    gui().setDepth(3);
    gui().drawTexture({0, 0, 2, 2}, tex_);

    const auto& d = gui().draws();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].color, (Color{1, 0.5f, 0.25f, 0.5f}));
    EXPECT_EQ(d[0].depth, 3);
    EXPECT_EQ(d[1].color, Color::white());
    EXPECT_EQ(d[0].textureName(), "wheel");
    // Higher depth paints first (underneath); equal depths keep their call order.
    auto order = gui().paintOrder();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], &d[0]);
    EXPECT_EQ(order[1], &d[2]);
    EXPECT_EQ(order[2], &d[1]);
}

TEST_F(GuiPass, EachPassStartsClean) {
    gui().setColor({0, 0, 0, 0.25f});
    gui().setDepth(7);
    gui().rotateAroundPivot(45, {10, 10});
    gui().drawTexture({0, 0, 5, 5}, tex_);
    ASSERT_EQ(gui().draws().size(), 1u);  // still readable after the pass, until the next one

    const auto passes = gui().passCount();
    gui().beginPass();
    EXPECT_EQ(gui().passCount(), passes + 1);
    EXPECT_TRUE(gui().draws().empty());
    gui().drawTexture({0, 0, 5, 5}, tex_);
    const GuiDraw& d = gui().draws().at(0);
    EXPECT_EQ(d.color, Color::white());
    EXPECT_EQ(d.depth, 0);
    EXPECT_TRUE(d.matrix.isIdentity());
    EXPECT_EQ(d.angle, 0);
}

TEST_F(GuiPass, AMissingTextureDrawsNothing) {
    gui().drawTexture({0, 0, 5, 5}, nullptr);
    EXPECT_TRUE(gui().draws().empty());
}

TEST_F(GuiPass, BehavioursDrawDuringTheScenesGuiPass) {
    Scene scene;
    auto& wheel = scene.createObject("car").addComponent<WheelProbe>();
    wheel.total = 270;
    for (int frame = 0; frame < 2; ++frame) {
        gui().beginPass();
        scene.onGui();
    }
    // Two passes, each with one draw: the rotation of the first does not pile onto the second.
    ASSERT_EQ(gui().draws().size(), 1u);
    const GuiDraw& d = gui().draws()[0];
    EXPECT_EQ(d.depth, 2);
    EXPECT_NEAR(d.angle, -90, 1e-3f);  // 270 clockwise is a quarter turn anticlockwise
    expectPoint(d.pivot, {80, 330}, "wheel centre");
    expectPoint(d.corners[0], {30, 380}, "top-left corner after three quarter turns");
}
