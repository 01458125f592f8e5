// A 3D menu button's pressed look: its face shrinks and darkens, children included, only while
// a finger is held on its own collider, and comes back exactly when the finger slides off or
// lifts.
#include "MenuFlowSupport.h"
#include "flow/PressLook.h"
#include "host/render/MeshRenderer.h"

namespace {

class PressLookTest : public menu_test::MenuFlowTest {
  protected:
    void SetUp() override {
        MenuFlowTest::SetUp();
        openFile("press_look.json", 0);
        frame();
    }
    void hold(host::TouchPhase phase, const std::string& over) {
        frame([&](host::Input& in) { in.setTouch(0, phase, screenOf(over)); });
    }
    host::Vector3 faceScale() { return at("ok/face").transform().localScale(); }
    host::Color faceColor() { return component<host::MeshRenderer>("ok/face").color; }
    host::Color rimColor() { return component<host::MeshRenderer>("ok/face/rim").color; }
};

TEST_F(PressLookTest, HeldOnItsColliderItShrinksAndDarkensUntilTheFingerLeaves) {
    const host::Color face = faceColor(), rim = rimColor();

    hold(host::TouchPhase::Began, "ok");
    hold(host::TouchPhase::Stationary, "ok");
    EXPECT_TRUE(component<PressLook>("ok").isPressed());
    EXPECT_NEAR(faceScale().x, 2.7f, 1e-5f);
    EXPECT_NEAR(faceScale().y, 0.72f, 1e-5f);
    EXPECT_NEAR(faceColor().r, face.r * 128 / 255.0f, 1e-3f);
    EXPECT_NEAR(rimColor().g, rim.g * 128 / 255.0f, 1e-3f);

    // Slid onto the other button: the look comes back as it was, not a step further.
    hold(host::TouchPhase::Moved, "other");
    EXPECT_FALSE(component<PressLook>("ok").isPressed());
    EXPECT_EQ(faceScale(), (host::Vector3{3, 0.8f, 1}));
    EXPECT_EQ(faceColor(), face);
    EXPECT_EQ(rimColor(), rim);

    // Pressed again and lifted; pressed twice in a row does not darken twice.
    hold(host::TouchPhase::Moved, "ok");
    hold(host::TouchPhase::Stationary, "ok");
    EXPECT_NEAR(faceColor().r, face.r * 128 / 255.0f, 1e-3f);
    hold(host::TouchPhase::Ended, "ok");
    frame();
    EXPECT_FALSE(component<PressLook>("ok").isPressed());
    EXPECT_EQ(faceColor(), face);
}

TEST_F(PressLookTest, AFingerOnAnotherButtonLeavesItAlone) {
    hold(host::TouchPhase::Began, "other");
    hold(host::TouchPhase::Stationary, "other");
    EXPECT_FALSE(component<PressLook>("ok").isPressed());
    EXPECT_EQ(faceScale(), (host::Vector3{3, 0.8f, 1}));
}

}  // namespace
