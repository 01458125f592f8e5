// The plane's flight: which way each key and tilt steers, the wait for the controls panel, the
// freeze after a crash, the pitch limit and the shots.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "AirFixture.h"
#include "air/FlightControl.h"
#include "air/Movers.h"
#include "host/input/Input.h"

namespace air_test {
namespace {

// Flies a plane made of a Rigidbody and a FlightControl through the fixture's frame loop and
// judges it by position, pitch, copies and log lines. Each test sets keys, tilt or fields, steps
// frames or seconds, then looks at the plane again. plane() has to run before where() or body_ is
// used, because where() looks the object up by name and body_ is filled there. A further SetUp()
// replaces the scene, so body_ is stale until plane() runs again.
class FlightControlTest : public AirFixture {
  protected:
    // A plane at (0, 50, 0) heading along +z at 30 m/s, no controls panel.
    FlightControl& plane() {
        Object& p = object("plane");
        p.transform().setPosition({0, 50, 0});
        auto& rb = p.addComponent<Rigidbody>();
        // Without gravity, height changes come from steering alone; a fall would spoil the signs
        // checked for dy.
        rb.useGravity = false;
        auto& f = p.addComponent<FlightControl>();
        body_ = &rb;
        return f;
    }
    Vector3 where() { return scene().find("plane")->transform().position(); }

    Rigidbody* body_ = nullptr;
};

struct SteerCase {
    const char* how;
    const char* key;  // held key, or null
    Vector3 tilt;     // the phone's acceleration
    float dx, dy;     // the sign the plane's x and height must move by
};

TEST_F(FlightControlTest, KeysAndTiltSteerTheWayTheyPoint) {
    // The key cases keep this neutral tilt, so that the key is their sole steering input.
    const Vector3 flat{0, 0, -1};
    const SteerCase cases[] = {
        {"nothing", nullptr, flat, 0, 0},
        {"up key", "up", flat, 0, 1},
        {"down key", "down", flat, 0, -1},
        {"left key", "left", flat, -1, 0},
        {"right key", "right", flat, 1, 0},
        {"tilt right", nullptr, {0.5f, 0, -0.8f}, 1, 0},
        {"tilt left", nullptr, {-0.5f, 0, -0.8f}, -1, 0},
        {"tilt towards", nullptr, {0, 0.5f, -0.8f}, 0, 1},
        {"tilt away", nullptr, {0, -0.5f, -0.8f}, 0, -1},
        {"slight tilt", nullptr, {0.1f, -0.1f, -0.99f}, 0, 0},
    };
    for (const SteerCase& c : cases) {
        SCOPED_TRACE(c.how);
        SetUp();
        plane();
        if (c.key) input().key(c.key, true);
        input().setAcceleration(c.tilt);
        seconds(1);
        const Vector3 p = where();
        EXPECT_GT(p.z, 20) << "flies forward";
        const auto sign = [](float v) {
            // Moves under 5 cm count as none. After some 30 m of flight that allows a heading
            // error of about 0.1 degrees, so the slight tilt of 0.1 must not steer.
            return std::fabs(v) < 0.05f ? 0.0f : (v > 0 ? 1.0f : -1.0f);
        };
        EXPECT_EQ(sign(p.x), c.dx) << p.x;
        EXPECT_EQ(sign(p.y - 50), c.dy) << p.y;
        input().clear();
    }
}

TEST_F(FlightControlTest, HangsUntilTheControlsShowAndKeepsItsSpeed) {
    FlightControl& f = plane();
    Object& panel = object("controls");
    panel.setActive(false);
    f.controls = panel.ref();
    seconds(1);
    EXPECT_EQ(where(), (Vector3{0, 50, 0}));
    EXPECT_FALSE(f.flying());
    panel.setActive(true);
    seconds(1);
    EXPECT_TRUE(f.flying());
    EXPECT_NEAR(body_->velocity().magnitude(), 30, 0.01);
    // One second at 30 m/s is 30 m; the tolerance covers two frames of 0.5 m each.
    EXPECT_NEAR(where().z, 30, 1.0);
}

TEST_F(FlightControlTest, AFrozenPlaneStaysFrozen) {
    FlightControl& f = plane();
    seconds(0.5);
    body_->isKinematic = true;  // as a crash sensor leaves it
    // The position is sampled a frame after the freeze, so a last step taken on the way into it
    // does not count as movement.
    frame();
    const Vector3 at = where();
    input().key("up", true);
    seconds(1);
    EXPECT_EQ(where(), at);
    EXPECT_FALSE(f.flying());
}

TEST_F(FlightControlTest, TheNoseStopsAtItsLimitAndTheWingsStayLevel) {
    FlightControl& f = plane();
    f.maxPitch = 20;
    input().key("up", true);
    input().key("right", true);
    seconds(3);
    EXPECT_FLOAT_EQ(f.pitch(), 20);
    const Vector3 forward = scene().find("plane")->transform().forward();
    // The height part of a unit forward vector is the sine of the pitch, here sin 20° = 0.342;
    // positive means nose up.
    EXPECT_NEAR(forward.y, std::sin(20 * 3.14159265f / 180), 1e-3);
    EXPECT_NEAR(scene().find("plane")->transform().right().y, 0, 1e-4);
    input().clear();
    input().key("down", true);
    // The nose has 40 degrees to cover, from +20 to -20, hence the longer run.
    seconds(4);
    EXPECT_FLOAT_EQ(f.pitch(), -20);
}

TEST_F(FlightControlTest, EachPressOfFireShootsOneVisibleCopyAhead) {
    FlightControl& f = plane();
    Object& shot = object("shot");
    shot.addComponent<Bullet>();
    shot.setActive(false);
    f.bullet = shot.ref();
    frame();
    input().key("space", true);
    frames(10);  // held: one shot
    EXPECT_EQ(copiesOf("shot", shot), 1);
    for (Object* o : scene().allObjects()) {
        if (o->name == "shot" && o != &shot) {
            EXPECT_TRUE(o->activeInHierarchy());
        }
    }
    // The release must be seen for a frame, or the next press would be one long hold.
    input().key("space", false);
    frame();
    input().key("space", true);
    frame();
    EXPECT_EQ(copiesOf("shot", shot), 2);
}

TEST_F(FlightControlTest, MissingBodyOrShotTemplateIsReportedOnce) {
    Object& p = object("glider");
    p.addComponent<FlightControl>();
    input().key("space", true);
    frames(3);
    EXPECT_EQ(logsContaining("glider: FlightControl"), 1);

    SetUp();
    plane();
    input().key("space", true);
    frames(3);
    input().key("space", false);
    frame();
    // A second press shows that the report is not repeated for each shot.
    input().key("space", true);
    frame();
    EXPECT_EQ(logsContaining("FlightControl.bullet is not set"), 1);
}

}  // namespace
}  // namespace air_test
