// The coverage rasteriser: exact coverage for squares on and off the pixel grid, either
// winding, and the total ink equal to the shape's area.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "host/render/font/Raster.h"

using namespace host::font;

namespace {

// A closed polygon (font units, y up) as segments.
std::vector<Segment> polygon(std::vector<std::pair<float, float>> pts, bool reverse = false) {
    if (reverse) std::reverse(pts.begin(), pts.end());
    std::vector<Segment> s;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const auto& a = pts[i];
        const auto& b = pts[(i + 1) % pts.size()];
        s.push_back({a.first, a.second, b.first, b.second});
    }
    return s;
}

std::vector<std::uint8_t> fill(const std::vector<Segment>& s, int w, int h) {
    std::vector<std::uint8_t> alpha(std::size_t(w) * h);
    std::vector<float> scratch;
    // y up in, rows top down out: y = 0 is the bottom row.
    rasterise(s, {1, 0, float(h)}, w, h, scratch, alpha.data());
    return alpha;
}

TEST(Raster, SquaresOnAndOffTheGrid) {
    for (bool reverse : {false, true}) {
        const auto on = fill(polygon({{1, 1}, {3, 1}, {3, 3}, {1, 3}}, reverse), 4, 4);
        // Rows top down: rows 1 and 2, columns 1 and 2 are full.
        const std::vector<std::uint8_t> want = {0, 0,   0,   0, 0, 255, 255, 0,
                                                0, 255, 255, 0, 0, 0,   0,   0};
        EXPECT_EQ(on, want) << "reverse " << reverse;
        const auto half =
            fill(polygon({{0.5f, 1}, {2.5f, 1}, {2.5f, 3}, {0.5f, 3}}, reverse), 4, 4);
        EXPECT_NEAR(half[4 + 0], 128, 1);  // half of column 0
        EXPECT_EQ(half[4 + 1], 255);
        EXPECT_NEAR(half[4 + 2], 128, 1);
        EXPECT_EQ(half[4 + 3], 0);
    }
}

TEST(Raster, InkAddsUpToTheArea) {
    // A slanted triangle and a shape with a hole (outer one way, inner the other).
    const auto tri = fill(polygon({{0.3f, 0.2f}, {9.1f, 1.7f}, {4.4f, 7.9f}}), 10, 8);
    const double triArea = std::fabs((9.1 - 0.3) * (7.9 - 0.2) - (4.4 - 0.3) * (1.7 - 0.2)) / 2;
    EXPECT_NEAR(std::accumulate(tri.begin(), tri.end(), 0.0) / 255, triArea, 0.05);
    auto ring = polygon({{1, 1}, {9, 1}, {9, 9}, {1, 9}});
    const auto hole = polygon({{3, 3}, {7, 3}, {7, 7}, {3, 7}}, true);
    ring.insert(ring.end(), hole.begin(), hole.end());
    const auto r = fill(ring, 10, 10);
    EXPECT_NEAR(std::accumulate(r.begin(), r.end(), 0.0) / 255, 64 - 16, 0.05);
    EXPECT_EQ(r[5 * 10 + 5], 0);  // the middle is empty
}

TEST(Raster, ShapesPastTheEdgesAreCutNotWrapped) {
    const auto a = fill(polygon({{-5, -5}, {2, -5}, {2, 2}, {-5, 2}}), 4, 4);
    // Only the bottom-left 2 x 2 is covered.
    EXPECT_EQ(a[3 * 4 + 0], 255);
    EXPECT_EQ(a[2 * 4 + 1], 255);
    EXPECT_EQ(a[3 * 4 + 2], 0);
    EXPECT_EQ(a[0 * 4 + 0], 0);
    EXPECT_EQ(a[1 * 4 + 3], 0);
}

}  // namespace
