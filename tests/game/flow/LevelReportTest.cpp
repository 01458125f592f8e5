// The rating of a win and the words of the result dialogs.
#include <gtest/gtest.h>

#include "flow/LevelReport.h"

namespace {

TEST(LevelReportTest, StarsGoByTimeAndCrashes) {
    const StarRule rule{60, 100, 0, 2};
    struct Case {
        float seconds;
        int crashes, stars;
    } cases[] = {
        {30, 0, 3},  {60, 0, 3},   // within the three-star time, no crash
        {61, 0, 2},  {30, 1, 2},   // a little slower, or one crash
        {100, 2, 2}, {101, 0, 1},  // the two-star edges
        {30, 3, 1},  {500, 9, 1},  // a win is always worth one
    };
    for (const Case& c : cases)
        EXPECT_EQ(rule.stars(c.seconds, c.crashes), c.stars) << c.seconds << " s, " << c.crashes;
    // Without times, only the crashes count.
    const StarRule crashesOnly{0, 0, 0, 2};
    EXPECT_EQ(crashesOnly.stars(9999, 0), 3);
    EXPECT_EQ(crashesOnly.stars(9999, 2), 2);
    EXPECT_EQ(crashesOnly.stars(9999, 3), 1);
}

TEST(LevelReportTest, WordsOfTheDialogs) {
    EXPECT_EQ(LevelReport::vehicleLabel("car1"), "Car 1");
    EXPECT_EQ(LevelReport::vehicleLabel("car12"), "Car 12");
    EXPECT_EQ(LevelReport::vehicleLabel("truck"), "The truck");
    EXPECT_EQ(LevelReport::vehicleLabel("car"), "The car");
    EXPECT_EQ(LevelReport::vehicleLabel("cart2x"), "The cart2x");
    EXPECT_EQ(LevelReport::starRow(0), "\u2606\u2606\u2606");
    EXPECT_EQ(LevelReport::starRow(2), "\u2605\u2605\u2606");
    EXPECT_EQ(LevelReport::seconds(72.44f), "72.4 s");
}

}  // namespace
