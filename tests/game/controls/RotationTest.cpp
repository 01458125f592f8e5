// The steering wheel: layout and bounds, the drag arithmetic one event behind in both halves,
// the steer it writes, clamping, the return to centre, touch and mouse handling and the GUI
// draw. On the 800 x 480 screen with a 250-pixel image the wheel is drawn at (30, 300, 150,
// 150) and its centre is at screen (105, 105).
#include <cmath>
#include <nlohmann/json.hpp>

#include "CarWorld.h"

using namespace host;

namespace car_test {
namespace {

using RotationTest = CarTest;

constexpr Vector2 kCentre{105, 105};

// A point on a circle about the wheel centre at `degrees`, counter-clockwise from 3 o'clock.
Vector2 onWheel(float degrees, float radius = 50) {
    const float r = degrees * kDeg2Rad;
    return {kCentre.x + radius * std::cos(r), kCentre.y + radius * std::sin(r)};
}

// The reference-screen scaling leaves a few ulps on some sides.
void expectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
}

TEST_F(RotationTest, LayoutFromTheImageAndTheScreen) {
    CarWorld w;
    w.build();
    Rotation& r = *w.wheel;
    EXPECT_EQ(r.texture_steering->name, "steering");
    EXPECT_FLOAT_EQ(r.stx, 30);
    EXPECT_FLOAT_EQ(r.sty, 300);
    expectRect(r.steeringRect, {30, 300, 150, 150});
    expectRect(r.steeringRect2, {0, 270, 240, 290});
    EXPECT_EQ(r.carScript.get(), w.controller);
    EXPECT_NEAR(r.centre().x, kCentre.x, 1e-4f);
    EXPECT_NEAR(r.centre().y, kCentre.y, 1e-4f);
}

TEST_F(RotationTest, BoundsAreTheGrabRectangleInGuiCoordinates) {
    CarWorld w;
    w.build();
    const struct {
        Vector2 p;
        bool inside;
    } cases[] = {
        {{0, 210}, true},     // top-left corner (GUI y 270)
        {{239, 0}, true},     // bottom of the screen
        {{241, 100}, false},  // right of it
        {{100, 211}, false},  // just above
        {{100, -79}, true},   // the rectangle runs below the screen (GUI y 559)
        {{-1, 100}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(w.wheel->isInBounds(c.p.x, c.p.y), c.inside) << c.p.x << ", " << c.p.y;
}

struct DragCase {
    const char* name;
    float from, via, to;  // finger angles of the press and the two drags
    float added;          // what the second drag adds to total
};

class DragTest : public CarTest, public ::testing::WithParamInterface<DragCase> {};

// The first drag only moves the recorded point; the second counts the turn from the press
// point to the first drag point.
TEST_P(DragTest, TurnCountsOneEventBehindTheFinger) {
    CarWorld w;
    w.build();
    Rotation& r = *w.wheel;
    const DragCase& c = GetParam();
    r.total = 20;
    const Vector2 a = onWheel(c.from), b = onWheel(c.via), z = onWheel(c.to);
    r.OnDown(a.x, a.y);
    r.OnDrag(b.x, b.y);
    EXPECT_FLOAT_EQ(r.total, 20);
    r.OnDrag(z.x, z.y);
    EXPECT_FLOAT_EQ(r.total, 20 + c.added);
    EXPECT_NEAR(r.angle1, c.via, 1e-3f);
    if (c.added != 0) {
        EXPECT_FLOAT_EQ(w.controller->steer, (20 + c.added) / 18);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Halves, DragTest,
    ::testing::Values(
        // Upper half: clockwise is falling angle.
        DragCase{"upperClockwise", 100.5f, 90.5f, 80.5f, 10},
        DragCase{"upperAnticlockwise", 60.5f, 75.5f, 90.5f, -15},
        // Lower half: clockwise is from -90 towards -180.
        DragCase{"lowerClockwise", -90.5f, -100.5f, -110.5f, 10},
        DragCase{"lowerAnticlockwise", -120.5f, -95.5f, -80.5f, -25},
        // Crossing 3 o'clock or 9 o'clock changes the sign: nothing for that event.
        DragCase{"acrossThree", 5.5f, -4.5f, -10.5f, 0},
        DragCase{"acrossNine", -179.5f, 179.5f, 170.5f, 0},
        // A whole-degree angle of 0 on either side counts for nothing.
        DragCase{"toZero", 1.5f, 0.5f, -3.5f, 0}, DragCase{"fromZero", 0.5f, 3.5f, 8.5f, 0},
        DragCase{"sameDegree", 45.2f, 45.8f, 50.5f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RotationTest, SteerIsTotalOverTheDivider) {
    CarWorld w;
    w.build();
    Rotation& r = *w.wheel;
    const struct {
        float start, added, steer;
    } cases[] = {{260, 10, 15}, {-125, -10, -7.5f}, {0, 10, 10.0f / 18}};
    for (const auto& c : cases) {
        r.total = c.start;
        const float dir = c.added > 0 ? -1 : 1;  // clockwise in the upper half adds
        const Vector2 a = onWheel(60.5f), b = onWheel(60.5f + dir * std::abs(c.added));
        r.OnDown(a.x, a.y);
        r.OnDrag(b.x, b.y);
        r.OnDrag(b.x, b.y);
        EXPECT_FLOAT_EQ(w.controller->steer, c.steer) << c.start;
    }
}

TEST_F(RotationTest, TotalIsClampedBeforeADragAddsAndByTheGuiPass) {
    CarWorld w;
    w.build();
    Rotation& r = *w.wheel;
    r.total = 300;
    const Vector2 a = onWheel(60.5f), b = onWheel(50.5f);
    r.OnDown(a.x, a.y);
    r.OnDrag(b.x, b.y);
    EXPECT_FLOAT_EQ(r.total, 270);  // clamped, nothing added yet
    r.OnDrag(b.x, b.y);
    EXPECT_FLOAT_EQ(r.total, 280);  // one step past the limit until the next clamp
    EXPECT_FLOAT_EQ(w.controller->steer, 280.0f / 18);
    w.frame([&](Input& in) { in.setTouch(1, TouchPhase::Stationary, b); });
    EXPECT_FLOAT_EQ(r.total, 270);
    EXPECT_FLOAT_EQ(w.controller->steer, 280.0f / 18);  // steer waits for the next write
}

struct ReturnCase {
    int width;
    float start;
    float after;  // total after one released frame
    bool stillReturning;
};

class ReturnTest : public CarTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnTest, ReleasedWheelStepsBackByItsShareOfTheWidth) {
    input().setScreenSize(GetParam().width, 480);
    CarWorld w;
    w.build();
    Rotation& r = *w.wheel;
    r.total = GetParam().start;
    r.OnUp();
    w.frame();
    EXPECT_NEAR(r.total, GetParam().after, 1e-3f);
    EXPECT_EQ(r.isMouseUp, GetParam().stillReturning);
    EXPECT_NEAR(w.controller->steer, GetParam().after / 18, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Widths, ReturnTest,
                         ::testing::Values(ReturnCase{800, 100, 86, true},
                                           ReturnCase{800, -100, -86, true},
                                           ReturnCase{1280, 100, 77.6f, true},
                                           ReturnCase{800, 10, 0, false},  // -4 becomes 0
                                           ReturnCase{800, -14, 0, true},  // lands on 0 exactly
                                           ReturnCase{1280, -20, 0, false}));

TEST_F(RotationTest, ReleasedWheelComesToRestAtCentre) {
    CarWorld w;
    w.build();
    Rotation& r = *w.wheel;
    r.total = 270;
    r.OnUp();
    w.frames(20);  // 270 / 14 frames and a bit
    EXPECT_FLOAT_EQ(r.total, 0);
    EXPECT_FLOAT_EQ(w.controller->steer, 0);
}

TEST_F(RotationTest, TouchGrabsInsideDragsIgnoresOutsideAndReleasesOnLift) {
    CarWorld w;
    w.build();
    Rotation& r = *w.wheel;
    w.touch(4, TouchPhase::Began, onWheel(100.5f));
    EXPECT_FALSE(r.isMouseUp);
    EXPECT_EQ(r.steeringTouchPoint, 0);
    w.touch(4, TouchPhase::Moved, onWheel(90.5f));
    w.touch(4, TouchPhase::Moved, onWheel(80.5f));
    EXPECT_FLOAT_EQ(r.total, 10);
    // Slid out of the grab rectangle: ignored, not released.
    w.touch(4, TouchPhase::Moved, {400, 400});
    EXPECT_FLOAT_EQ(r.total, 10);
    EXPECT_FALSE(r.isMouseUp);
    w.frames(3);  // held still
    EXPECT_FLOAT_EQ(r.total, 10);
    w.touch(4, TouchPhase::Ended, {400, 400});
    EXPECT_FLOAT_EQ(r.total, 0);  // 10 - 14 stops at 0 in the same frame
    EXPECT_FALSE(r.isMouseUp);
}

TEST_F(RotationTest, TouchBeganOutsideNeverGrabsAndNoTouchReleases) {
    CarWorld w;
    w.build();
    Rotation& r = *w.wheel;
    r.total = 50;
    w.touch(1, TouchPhase::Began, {400, 300});
    EXPECT_FLOAT_EQ(r.total, 50 - 14);  // the frame before had no touch: released
    w.touch(2, TouchPhase::Began, onWheel(100.5f));
    EXPECT_EQ(r.steeringTouchPoint, 1);
    EXPECT_FALSE(r.isMouseUp);
    const float held = r.total;
    w.frames(2);  // both fingers stay: the wheel stays
    EXPECT_FLOAT_EQ(r.total, held);
    // Lifting the other finger does not release the wheel; a frame with no touch does.
    w.touch(1, TouchPhase::Ended, {400, 300});
    EXPECT_FALSE(r.isMouseUp);
    // The wheel's finger is now first in the list, not at the index it pressed with, so its
    // end does not release; the next frame without touches does.
    w.touch(2, TouchPhase::Ended, onWheel(100.5f));
    EXPECT_FALSE(r.isMouseUp);
    w.frame();
    EXPECT_TRUE(r.isMouseUp);
    EXPECT_FLOAT_EQ(r.total, held - 14);
}

TEST_F(RotationTest, PausedWheelNeitherTurnsNorReturnsButIsDrawn) {
    CarWorld w;
    w.build();
    Rotation& r = *w.wheel;
    r.total = 100;
    r.OnUp();
    EXPECT_EQ(w.car->sendMessage("Pause", true), 2);  // the car's Pause too
    w.frames(3);
    EXPECT_FLOAT_EQ(r.total, 100);
    EXPECT_EQ(gui().draws().size(), 1u);
    w.wheel->Pause(false);
    w.frame();
    EXPECT_FLOAT_EQ(r.total, 86);
}

TEST_F(RotationTest, MouseModeKeysAddEightDegreesAFrameAndThePointerGrabsAnywhere) {
    input().setPlatform(Platform::Editor);
    CarWorld w;
    w.build();
    Rotation& r = *w.wheel;
    for (int f = 1; f <= 3; ++f) {
        w.frame([](Input& in) { in.setAxis("Horizontal", 1); });
        EXPECT_FLOAT_EQ(r.total, 8.0f * float(f));
    }
    EXPECT_FLOAT_EQ(w.controller->steer, 24.0f / 18);
    w.frame([](Input& in) { in.setAxis("Horizontal", -0.5f); });
    EXPECT_FLOAT_EQ(r.total, 20);

    // The mouse grabs far outside the grab rectangle (no bounds test); the held button drags
    // from the frame it went down.
    const Vector2 a = onWheel(100.5f, 300), b = onWheel(90.5f, 300), c = onWheel(80.5f, 300);
    ASSERT_FALSE(r.isInBounds(a.x, a.y));
    w.frame([&](Input& in) {
        in.setAxis("Horizontal", 0);
        in.mouseButton(true, a);
    });
    EXPECT_FALSE(r.isMouseUp);
    w.frame([&](Input& in) { in.mouseMove(b); });
    EXPECT_FLOAT_EQ(r.total, 20);
    w.frame([&](Input& in) { in.mouseMove(c); });
    EXPECT_FLOAT_EQ(r.total, 30);
    // Up: released, and the first return step runs in the same frame.
    w.frame([&](Input& in) { in.mouseButton(false, c); });
    EXPECT_TRUE(r.isMouseUp);
    EXPECT_FLOAT_EQ(r.total, 16);
}

struct DrawCase {
    const char* name;
    bool stopsteer, timeOver, paused;
    bool drawn;
};

class DrawTest : public CarTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DrawTest, WheelIsDrawnTurnedAboutItsCentreWhileTheLevelRuns) {
    CarWorld w;
    w.build();
    const DrawCase& c = GetParam();
    Rotation::stopsteer = c.stopsteer;
    TimeController::isTimeOver = c.timeOver;
    TimeController::isGamePaused = c.paused;
    w.wheel->total = 300;  // drawn clamped
    w.wheel->isMouseUp = false;
    w.frame([](Input& in) { in.setTouch(1, TouchPhase::Stationary, {600, 400}); });
    ASSERT_EQ(gui().draws().size(), c.drawn ? 1u : 0u);
    EXPECT_FLOAT_EQ(w.wheel->total, 270);
    if (!c.drawn) return;
    const GuiDraw& d = gui().draws().front();
    EXPECT_EQ(d.textureName(), "steering");
    expectRect(d.rect, {30, 300, 150, 150});
    EXPECT_EQ(d.depth, 2);
    EXPECT_EQ(d.color, Color::white());
    EXPECT_NEAR(wrapAngle(d.angle - 270), 0, 1e-3f);  // reported within (-180, 180]
    EXPECT_NEAR(d.pivot.x, 105, 1e-3f);
    EXPECT_NEAR(d.pivot.y, 375, 1e-3f);
    // A quarter turn clockwise on screen, three times: the top-left corner ends at the
    // bottom-left, turned about the centre.
    EXPECT_NEAR(d.corners[0].x, 30, 1e-2f);
    EXPECT_NEAR(d.corners[0].y, 450, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(LevelState, DrawTest,
                         ::testing::Values(DrawCase{"running", true, false, false, true},
                                           DrawCase{"hidden", false, false, false, false},
                                           DrawCase{"timeOver", true, true, false, false},
                                           DrawCase{"paused", true, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RotationTest, DisabledWheelIsNeitherUpdatedNorDrawn) {
    CarWorld w;
    w.build();
    w.wheel->total = 100;
    w.wheel->OnUp();
    w.wheel->setEnabled(false);
    w.frames(2);
    EXPECT_FLOAT_EQ(w.wheel->total, 100);
    EXPECT_TRUE(gui().draws().empty());
}

}  // namespace
}  // namespace car_test
