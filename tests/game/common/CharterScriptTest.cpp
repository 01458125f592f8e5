// The path walker: arrival within 0.1, the one-frame wait at the last way-point and the loop
// back to the first, upright turning, and a walker that is stopped and started again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/CharterScript.h"
#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"
#include "support/FrameStepper.h"

namespace {

using namespace host;

class CharterScriptTest : public ::testing::Test {
  protected:
    // One test leaves timeScale at 0, and that must not carry over into the next, whose walker
    // would then stand still.
    void SetUp() override { resetProcessState(); }

    // A walker at `at` on a path through `points`.
    CharterScript& walker(Vector3 at, const std::vector<Vector3>& points, float speed) {
        Object& path = scene.createObject("path");
        // Creation order is path order: point i becomes child i of the path, so the counter values
        // checked below can be read as indexes into `points`.
        for (std::size_t i = 0; i < points.size(); ++i)
            scene.createObject("wp" + std::to_string(i), &path).transform().setPosition(points[i]);
        Object& w = scene.createObject("walker");
        w.transform().setPosition(at);
        auto& cs = w.addComponent<CharterScript>();
        // The fields are filled in after addComponent, which works because no frame is stepped
        // until the caller does so.
        cs.speed = speed;
        cs.pathsGiven = path.ref();
        return cs;
    }
    Vector3 at(const CharterScript& w) const { return w.transform().position(); }
    void frame() { testing_support::stepFrame(scene); }
    void frames(int n) { testing_support::stepFrames(scene, n); }

    Scene scene{"walkers", 20};
};

TEST_F(CharterScriptTest, ArrivesCloserThanATenth) {
    struct Case {
        float gap;
        int counterAfter;
    };
    // The limit is strict: 0.099 counts as arrived, while a gap of exactly 0.1 leaves the counter
    // at 0. Each case gets its own scene, so no counter or position carries over.
    for (Case c : {Case{0.05f, 1}, Case{0.099f, 1}, Case{0.1f, 0}, Case{0.2f, 0}}) {
        Scene s("walkers", 20);
        Object& path = s.createObject("path");
        s.createObject("a", &path).transform().setPosition({0, 0, 0});
        // A second way-point keeps the first from also being the last, so arrival shows as counter
        // 1 and not as the end of the path.
        s.createObject("b", &path).transform().setPosition({0, 0, 10});
        Object& w = s.createObject("walker");
        w.transform().setPosition({c.gap, 0, 0});
        auto& cs = w.addComponent<CharterScript>();
        cs.speed = 0;  // stands still: only the distance decides
        cs.pathsGiven = path.ref();
        testing_support::stepFrame(s);
        EXPECT_EQ(cs.counter, c.counterAfter) << c.gap;
    }
}

TEST_F(CharterScriptTest, WalksAtItsSpeedAndNeverPastTheWayPoint) {
    CharterScript& w = walker({0, 0, 0}, {{0, 0, 1}, {0, 0, 50}}, 3);
    frames(10);  // 0.5 m in 1/6 s
    EXPECT_NEAR(at(w).z, 0.5f, 1e-4f);
    EXPECT_EQ(w.counter, 0);
    frames(10);  // would be 1.0: lands exactly on it
    EXPECT_NEAR(at(w).z, 1.0f, 1e-5f);
    EXPECT_EQ(w.counter, 1);
    // With game time stopped, 30 more frames must add nothing, although the next way-point is
    // still 49 m ahead.
    time().timeScale = 0;
    frames(30);
    EXPECT_NEAR(at(w).z, 1.0f, 1e-5f);
}

TEST_F(CharterScriptTest, WaitsOneFrameAtTheLastWayPointThenHeadsForTheFirst) {
    const std::vector<Vector3> points{{0, 0, 2}, {2, 0, 2}, {2, 0, 0}};
    CharterScript& w = walker({0, 0, 0}, points, 6);  // 0.1 m a frame
    int frame = 0;
    // The path is 6 m long, about 60 frames at 0.1 m each, so the limit of 200 is reached only if
    // the walker fails to finish.
    while (!w.isComplete && frame < 200) {
        this->frame();
        ++frame;
    }
    ASSERT_TRUE(w.isComplete);
    // Completion is flagged while the counter still points at the last way-point; it goes back to
    // 0 one frame later, during the wait.
    EXPECT_EQ(w.counter, 2);
    EXPECT_LT(distance(at(w), points[2]), 0.1f);
    this->frame();  // the wait: it only closes the last bit of the gap
    EXPECT_FALSE(w.isComplete);
    EXPECT_EQ(w.counter, 0);
    EXPECT_LT(distance(at(w), points[2]), 1e-4f);
    this->frame();  // straight back towards the first way-point
    // From (2, 0, 0) to (0, 0, 2) is about 2.83 m, so one 0.1 m step must leave about 2.73 m.
    EXPECT_NEAR(distance(at(w), points[0]), distance(points[2], points[0]) - 0.1f, 1e-3f);
    EXPECT_EQ(w.counter, 0);
}

TEST_F(CharterScriptTest, OneWayPointIsGoneToAndKept) {
    CharterScript& w = walker({0, 0, 0}, {{3, 0, 4}}, 6);
    // The way-point is 5 m off, which takes about 50 frames; the rest show that looping back to
    // the same point does not move the walker away.
    frames(200);
    EXPECT_LT(distance(at(w), {3, 0, 4}), 1e-4f);
}

TEST_F(CharterScriptTest, TurnsOnlyAboutTheVerticalOnASlope) {
    CharterScript& w = walker({0, 0, 0}, {{10, 5, 10}, {0, 0, 0}}, 1);
    // Half a metre along a 15 m line that rises 5 m gives a climb of about 0.17 m, well over the
    // 0.05 checked below.
    frames(30);
    const Vector3 up = w.transform().up();
    EXPECT_NEAR(up.y, 1, 1e-4f);
    const Vector3 f = w.transform().forward();
    EXPECT_NEAR(f.y, 0, 1e-4f);
    EXPECT_NEAR(f.x, f.z, 1e-3f);  // facing (10, 10) on the ground plane
    EXPECT_GT(at(w).y, 0.05f);     // and it does climb
}

TEST_F(CharterScriptTest, DisabledItStandsAndEnabledItGoesOnToTheSameWayPoint) {
    CharterScript& w = walker({0, 0, 0}, {{0, 0, 5}, {5, 0, 5}, {5, 0, 0}}, 6);
    // This covers 2 m of the 5 m to the first way-point, so the walker is stopped midway.
    frames(20);
    EXPECT_EQ(w.counter, 0);
    w.setEnabled(false);
    const Vector3 stoppedAt = at(w);
    frames(60);
    EXPECT_EQ(at(w), stoppedAt);
    w.setEnabled(true);
    // Of these 4 m, 3 finish the first leg and about 1 is left for the second, hence x above 0.5.
    // A walker that restarted its path or skipped the way-point would not end at z = 5.
    frames(40);
    EXPECT_EQ(w.counter, 1);  // reached (0, 0, 5), then on along x
    EXPECT_NEAR(at(w).z, 5, 1e-4f);
    EXPECT_GT(at(w).x, 0.5f);
}

TEST_F(CharterScriptTest, APoliceCarCollisionFlagHoldsIt) {
    CharterScript& w = walker({0, 0, 0}, {{0, 0, 5}}, 6);
    // Set before the first frame, so the position must match exactly; unheld, the walker would
    // cover 3 m in these 30 frames.
    w.isCollideWithPoliceCar = true;
    frames(30);
    EXPECT_EQ(at(w), Vector3(0, 0, 0));
}

TEST_F(CharterScriptTest, APathWithoutWayPointsIsReported) {
    Object& empty = scene.createObject("empty path");
    Object& w = scene.createObject("walker");
    auto& cs = w.addComponent<CharterScript>();
    cs.speed = 1;
    cs.pathsGiven = empty.ref();
    // This walker has no path reference at all, as opposed to a path without children, and gets a
    // message of its own.
    Object& w2 = scene.createObject("lost");
    w2.addComponent<CharterScript>().speed = 1;
    frames(3);
    EXPECT_TRUE(
        Log::instance().contains("scene: walkers: walker: CharterScript.pathsGiven 'empty path' "
                                 "has no children to walk to"));
    EXPECT_TRUE(
        Log::instance().contains("scene: walkers: lost: CharterScript.pathsGiven is not set"));
    EXPECT_EQ(w.transform().position(), Vector3(0, 0, 0));
}

TEST_F(CharterScriptTest, ACounterOutsideThePathIsReported) {
    CharterScript& w = walker({0, 0, 0}, {{0, 0, 5}}, 6);
    frame();
    // The only valid index here is 0. It is overwritten after a first frame, so the bad value
    // meets a walker already under way.
    w.counter = 3;
    frames(3);
    EXPECT_TRUE(Log::instance().contains(
        "scene: walkers: walker: CharterScript.counter 3 is outside Targets (1 way-points)"));
}

}  // namespace
