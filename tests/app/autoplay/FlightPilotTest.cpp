// The flight pilot's choice of buttons: the short way round to a way-point, and the nose
// raised or lowered for its height.
#include <gtest/gtest.h>

#include "app/autoplay/FlightPilot.h"

namespace {

using app::autoplay::FlightPilot;
using host::Vector3;

struct StickCase {
    const char* what;
    Vector3 to;            // the way-point, seen from a plane at (0, 50, 0)
    float pitch, heading;  // the plane's, degrees
    bool left, right, climb, dive;
};

TEST(FlightPilotTest, TurnsTheShortWayAndAimsTheNoseAtTheWayPoint) {
    const StickCase cases[] = {
        {"dead ahead, level", {0, 50, 200}, 0, 0, false, false, false, false},
        {"to the right", {100, 50, 100}, 0, 0, false, true, false, false},
        {"to the left", {-100, 50, 100}, 0, 0, true, false, false, false},
        {"above", {0, 90, 200}, 0, 0, false, false, true, false},
        {"below", {0, 10, 200}, 0, 0, false, false, false, true},
        {"level, nose up", {0, 50, 200}, 10, 0, false, false, false, true},
        // Heading 170 and a way-point at bearing -170: 20 degrees to the right, not 340 left.
        {"across the wrap", {-17.4f, 50, -98.5f}, 0, 170, false, true, false, false},
        {"across the wrap the other way", {17.4f, 50, -98.5f}, 0, -170, true, false, false, false},
        {"far above, at the limit", {0, 500, 10}, 35, 0, false, false, false, false},
    };
    for (const StickCase& c : cases) {
        SCOPED_TRACE(c.what);
        const FlightPilot::Stick s =
            FlightPilot::steerTowards({0, 50, 0}, c.to, c.pitch, c.heading, 35);
        EXPECT_EQ(s.left, c.left);
        EXPECT_EQ(s.right, c.right);
        EXPECT_EQ(s.climb, c.climb);
        EXPECT_EQ(s.dive, c.dive);
    }
}

}  // namespace
