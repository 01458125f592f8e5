// The on-screen joystick: its value from a drag in its area, move reports each frame to every
// subscriber with its name, move-end on release, delivery while subscribers come and go, only
// a live joystick taking input, and the character it walks and turns.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/core/Behaviour.h"
#include "host/core/Log.h"
#include "host/core/Scene.h"
#include "host/input/Input.h"
#include "host/physics/Physics.h"
#include "host/ui/Canvas.h"
#include "host/ui/RectTransform.h"
#include "packages/joystick/Joystick.h"
#include "packages/joystick/JoystickNotice.h"
#include "support/FrameStepper.h"

using namespace host;
using joystick::Joystick;
using joystick::JoystickReport;

namespace joystick_test {
namespace {

struct Heard {
    std::string kind;  // "move" or "end"
    std::string name;
    Vector2 axis;
};

// A walker as the game writes one: subscribes while enabled, writes down what it hears.
class Listener : public Behaviour {
  public:
    std::vector<Heard> heard;
    std::function<void(Listener&, const JoystickReport&)> onMove;  // extra, for a case

    void OnEnable() override { joystick::subscribe(this); }
    void OnDisable() override { joystick::unsubscribe(this); }
    void On_JoystickMove(const JoystickReport& r) {
        heard.push_back({"move", r.joystickName, r.joystickAxis});
        if (onMove) onMove(*this, r);
    }
    void On_JoystickMoveEnd(const JoystickReport& r) {
        heard.push_back({"end", r.joystickName, r.joystickAxis});
    }
    int count(const std::string& kind) const {
        int n = 0;
        for (const Heard& h : heard) n += h.kind == kind;
        return n;
    }
};

// The screen is 800 x 480; the sticks here cover the bottom-left 400 x 240 (y below 240),
// centred at (200, 120) with a reach of 120 pixels.
constexpr Vector2 kCentre{200, 120};

class JoystickTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        Log::instance().sceneStarted();
        input().clear();
        input().setScreenSize(800, 480);
        freshScene();
    }
    // A new scene being built, with the ground in it.
    void freshScene() {
        scenePtr = std::make_unique<Scene>();
        scene().beginBuild();
        Object& ground = scene().createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().size = {200, 1, 200};
    }
    void TearDown() override {
        input().clear();
        input().setScreenSize(1280, 720);
    }

    Joystick& stick(const std::string& objectName, const std::string& name,
                    ViewportRect area = {0, 0, 0.5f, 0.5f}) {
        auto& j = scene().createObject(objectName).addComponent<Joystick>();
        j.joystickName = name;
        j.area = area;
        return j;
    }
    Listener& listener(const std::string& name) {
        return scene().createObject(name).addComponent<Listener>();
    }
    CharacterController& walker(Vector3 at) {
        Object& o = scene().createObject("boy");
        o.transform().setPosition(at);
        auto& cc = o.addComponent<CharacterController>();
        cc.center = {0, 1, 0};
        return cc;
    }

    void frame(const std::function<void(Input&)>& feed = {}) {
        input().beginFrame();
        if (feed) feed(input());
        testing_support::stepFrame(scene());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void touch(int id, TouchPhase phase, Vector2 at) {
        frame([&](Input& in) { in.setTouch(id, phase, at); });
    }

    Scene& scene() { return *scenePtr; }
    std::unique_ptr<Scene> scenePtr;
};

TEST_F(JoystickTest, MoveReportsReachEverySubscriberEachFrameWithTheJoysticksName) {
    stick("stick", "Move_Turn_Joystick");
    Listener& a = listener("walkerA");
    Listener& b = listener("walkerB");
    scene().finishBuild();

    touch(0, TouchPhase::Began, kCentre + Vector2{0, 60});
    frames(4);  // held still
    touch(0, TouchPhase::Moved, kCentre + Vector2{-120, 0});
    for (Listener* l : {&a, &b}) {
        ASSERT_EQ(l->count("move"), 6);
        EXPECT_EQ(l->count("end"), 0);
        for (const Heard& h : l->heard) EXPECT_EQ(h.name, "Move_Turn_Joystick");
        EXPECT_FLOAT_EQ(l->heard[0].axis.y, 0.5f);
        EXPECT_FLOAT_EQ(l->heard[4].axis.y, 0.5f);
        EXPECT_FLOAT_EQ(l->heard[5].axis.x, -1);
    }
    // Letting go: one move-end each, with the stick back at the centre, and then silence.
    touch(0, TouchPhase::Ended, kCentre + Vector2{-120, 0});
    frames(3);
    for (Listener* l : {&a, &b}) {
        ASSERT_EQ(l->heard.size(), 7u);
        EXPECT_EQ(l->heard.back().kind, "end");
        EXPECT_EQ(l->heard.back().name, "Move_Turn_Joystick");
        EXPECT_EQ(l->heard.back().axis, (Vector2{0, 0}));
    }
}

TEST_F(JoystickTest, EveryJoystickReportsUnderItsOwnName) {
    stick("left stick", "Move_Turn_Joystick");
    stick("right stick", "", {0.5f, 0, 0.5f, 0.5f});  // no name given: the object's
    Listener& l = listener("walker");
    scene().finishBuild();

    frame([](Input& in) {
        in.setTouch(0, TouchPhase::Began, kCentre);
        in.setTouch(1, TouchPhase::Began, kCentre + Vector2{400, 0});
    });
    touch(1, TouchPhase::Ended, kCentre + Vector2{400, 0});
    std::vector<std::string> names;
    for (const Heard& h : l.heard) names.push_back(h.kind + " " + h.name);
    EXPECT_EQ(names, (std::vector<std::string>{"move Move_Turn_Joystick", "move right stick",
                                               "move Move_Turn_Joystick", "end right stick"}));
}

TEST_F(JoystickTest, TheValueIsTheOffsetFromTheCentreWithinTheUnitCircle) {
    struct Case {
        Vector2 at;
        Vector2 axis;
    };
    const Case cases[] = {
        {kCentre, {0, 0}},
        {kCentre + Vector2{60, 0}, {0.5f, 0}},
        {kCentre + Vector2{0, -120}, {0, -1}},
        {kCentre + Vector2{-30, 90}, {-0.25f, 0.75f}},
        {kCentre + Vector2{120, 120}, {0.70710678f, 0.70710678f}},  // corner: on the circle
        {kCentre + Vector2{300, 300}, {0.70710678f, 0.70710678f}},  // far off the area
        {kCentre + Vector2{-600, 0}, {-1, 0}},
    };
    stick("stick", "Move_Turn_Joystick");
    scene().finishBuild();
    auto& j = *scene().find("stick")->getComponent<Joystick>();
    touch(0, TouchPhase::Began, kCentre);
    for (const Case& c : cases) {
        touch(0, TouchPhase::Moved, c.at);
        EXPECT_NEAR(j.axis().x, c.axis.x, 1e-5f) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(j.axis().y, c.axis.y, 1e-5f) << c.at.x << "," << c.at.y;
    }
}

TEST_F(JoystickTest, OnlyAPressInsideTheAreaTakesTheStick) {
    auto& j = stick("stick", "Move_Turn_Joystick");
    Listener& l = listener("walker");
    scene().finishBuild();
    // Begins outside, wanders in: never the stick's.
    touch(0, TouchPhase::Began, {600, 300});
    touch(0, TouchPhase::Moved, kCentre);
    touch(0, TouchPhase::Ended, kCentre);
    // A tap that begins and ends between two frames is no drag.
    touch(1, TouchPhase::Ended, kCentre);
    EXPECT_TRUE(l.heard.empty());
    // A second finger inside while the first holds another control takes it.
    touch(2, TouchPhase::Began, {600, 300});
    touch(3, TouchPhase::Began, kCentre + Vector2{0, 110});
    EXPECT_TRUE(j.isDragging());
    touch(2, TouchPhase::Ended, {600, 300});  // the other finger goes; the stick stays held
    EXPECT_TRUE(j.isDragging());
    EXPECT_EQ(l.count("end"), 0);
    touch(3, TouchPhase::Canceled, kCentre);
    EXPECT_FALSE(j.isDragging());
    EXPECT_EQ(l.count("end"), 1);
}

TEST_F(JoystickTest, TheMouseDragsTheStickToo) {
    auto& j = stick("stick", "Move_Turn_Joystick");
    Listener& l = listener("walker");
    scene().finishBuild();
    frame([](Input& in) { in.mouseButton(true, kCentre + Vector2{0, 110}); });
    frame([](Input& in) { in.mouseMove(kCentre + Vector2{60, 0}); });
    EXPECT_FLOAT_EQ(j.axis().x, 0.5f);
    frame([](Input& in) { in.mouseButton(false, kCentre); });
    ASSERT_EQ(l.heard.size(), 3u);
    EXPECT_EQ(l.heard[2].kind, "end");
    // Pressed outside, nothing.
    frame([](Input& in) { in.mouseButton(true, {700, 400}); });
    frame([](Input& in) { in.mouseMove(kCentre); });
    EXPECT_FALSE(j.isDragging());
    EXPECT_EQ(l.heard.size(), 3u);
}

TEST_F(JoystickTest, AnInactiveJoystickTakesNoInput) {
    struct Case {
        const char* what;
        std::function<void(Joystick&)> off;
    };
    const Case cases[] = {
        {"object inactive", [](Joystick& j) { j.object().setActive(false); }},
        {"component disabled", [](Joystick& j) { j.setEnabled(false); }},
    };
    for (const Case& c : cases) {
        freshScene();
        auto& j = stick("stick", "Move_Turn_Joystick");
        CharacterController& cc = walker({0, 0, 0});
        j.character = cc.object().refTo(&cc);
        Listener& l = listener("walker");
        scene().finishBuild();
        frames(10);
        c.off(j);
        const Vector3 at = cc.transform().position();
        touch(0, TouchPhase::Began, kCentre + Vector2{60, 100});
        frames(30);
        EXPECT_TRUE(l.heard.empty()) << c.what;
        EXPECT_LT(distance(cc.transform().position(), at), 1e-4f) << c.what;
        EXPECT_FLOAT_EQ(cc.transform().eulerAngles().y, 0) << c.what;
    }
}

TEST_F(JoystickTest, SwitchedOffWhileHeldItLetsGo) {
    auto& j = stick("stick", "Move_Turn_Joystick");
    Listener& l = listener("walker");
    scene().finishBuild();
    touch(0, TouchPhase::Began, kCentre + Vector2{0, 110});
    j.object().setActive(false);  // a hand-over to the car
    ASSERT_EQ(l.heard.size(), 2u);
    EXPECT_EQ(l.heard[1].kind, "end");
    // Back on with the finger still down: that finger is no longer the stick's.
    j.object().setActive(true);
    frames(5);
    EXPECT_EQ(l.heard.size(), 2u);
    EXPECT_FALSE(j.isDragging());
}

TEST_F(JoystickTest, SubscribersMayComeAndGoDuringADelivery) {
    stick("stick", "Move_Turn_Joystick");
    Listener& a = listener("walkerA");
    Listener& b = listener("walkerB");
    Listener& c = listener("walkerC");
    Listener& late = listener("late");
    late.setEnabled(false);
    scene().finishBuild();

    // In the first report, a switches b off (b hears nothing of it), turns itself off and
    // switches `late` on (late hears from the next report on).
    a.onMove = [&](Listener& self, const JoystickReport&) {
        b.setEnabled(false);
        self.setEnabled(false);
        late.setEnabled(true);
    };
    touch(0, TouchPhase::Began, kCentre);
    EXPECT_EQ(a.count("move"), 1);
    EXPECT_EQ(b.count("move"), 0);
    EXPECT_EQ(c.count("move"), 1);
    EXPECT_EQ(late.count("move"), 0);
    frame();
    EXPECT_EQ(a.count("move"), 1);
    EXPECT_EQ(c.count("move"), 2);
    EXPECT_EQ(late.count("move"), 1);

    // Enabled twice without a disable in between still hears each report once.
    joystick::subscribe(&c);
    frame();
    EXPECT_EQ(c.count("move"), 3);
    // A destroyed walker hears nothing more.
    scene().destroy(c.object());
    touch(0, TouchPhase::Ended, kCentre);
    EXPECT_EQ(late.count("end"), 1);
    EXPECT_EQ(joystick::onJoystickMove().subscriberCount(), 1u);
}

// Length along the ground (the capsule settles by millimetres under its skin).
float flat(Vector3 v) {
    return std::hypot(v.x, v.z);
}

TEST_F(JoystickTest, ItWalksAndTurnsItsCharacter) {
    auto& j = stick("stick", "Move_Turn_Joystick");
    j.moveSpeed = 3;
    j.turnSpeed = 90;
    CharacterController& cc = walker({0, 0, 0});
    j.character = cc.object().refTo(&cc);
    scene().finishBuild();
    frames(10);
    const Vector3 start = cc.transform().position();

    // Full forward for one second: 3 m along +z, no turn.
    touch(0, TouchPhase::Began, kCentre);
    touch(0, TouchPhase::Moved, kCentre + Vector2{0, 120});
    frames(58);
    Vector3 p = cc.transform().position();
    EXPECT_NEAR(p.z - start.z, 3, 0.1f);
    EXPECT_NEAR(p.x, start.x, 1e-3f);
    EXPECT_NEAR(p.y, start.y, 0.05f);  // stays on the ground

    // Full right for one second: a quarter turn on the spot.
    touch(0, TouchPhase::Moved, kCentre + Vector2{120, 0});
    frames(59);
    EXPECT_NEAR(cc.transform().eulerAngles().y, 90, 0.5f);
    EXPECT_LT(flat(cc.transform().position() - p), 1e-3f);

    // Now forward again goes along +x; backwards is allowed.
    touch(0, TouchPhase::Moved, kCentre + Vector2{0, -60});
    frames(59);
    EXPECT_NEAR(cc.transform().position().x - p.x, -1.5f, 0.1f);

    // Let go: it stands.
    touch(0, TouchPhase::Ended, kCentre);
    const Vector3 rest = cc.transform().position();
    frames(30);
    EXPECT_LT(flat(cc.transform().position() - rest), 1e-3f);
    EXPECT_NEAR(cc.transform().position().y, start.y, 0.05f);
}

TEST_F(JoystickTest, OnACanvasItsRectangleIsTheArea) {
    Object& canvas = scene().createObject("Canvas");
    canvas.addComponent<Canvas>();
    Object& o = scene().createObject("Move_Turn_Joystick", &canvas);
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = {500, 100};
    rt.sizeDelta = {200, 200};
    Object& knob = scene().createObject("knob", &o);
    auto& knobRt = knob.addComponent<RectTransform>();
    auto& j = o.addComponent<Joystick>();
    j.thumb = knob.refTo(&knobRt);
    scene().finishBuild();

    touch(0, TouchPhase::Began, kCentre);  // inside the default area, not the rectangle
    EXPECT_FALSE(j.isDragging());
    touch(0, TouchPhase::Ended, kCentre);
    touch(1, TouchPhase::Began, {650, 200});
    EXPECT_TRUE(j.isDragging());
    EXPECT_FLOAT_EQ(j.axis().x, 0.5f);
    EXPECT_FLOAT_EQ(j.axis().y, 0);
    EXPECT_FLOAT_EQ(knobRt.anchoredPosition.x, 50);
    touch(1, TouchPhase::Ended, {650, 200});
    EXPECT_EQ(knobRt.anchoredPosition, (Vector2{0, 0}));
}

}  // namespace
}  // namespace joystick_test
