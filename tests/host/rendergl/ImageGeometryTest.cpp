// The triangles of UI images: the share of the rectangle each fill covers, where it covers
// it, texture coordinates, and aspect-preserving placement.
#include <gtest/gtest.h>

#include <cmath>

#include "host/render/gl/ImageGeometry.h"

using namespace host;
using namespace host::gl;

namespace {

struct Coverage {
    float area = 0;
    Vector2 centroid;
};

Coverage cover(const std::vector<ImageVertex>& v) {
    Coverage c;
    float cx = 0, cy = 0;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vector2 a = v[i].p, b = v[i + 1].p, d = v[i + 2].p;
        const float area = std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) / 2;
        c.area += area;
        cx += area * (a.x + b.x + d.x) / 3, cy += area * (a.y + b.y + d.y) / 3;
    }
    if (c.area > 0) c.centroid = {cx / c.area, cy / c.area};
    return c;
}

TEST(ImageGeometry, FillsCoverTheirShareFromTheirOrigin) {
    struct Case {
        FillMethod method;
        bool clockwise;
        float fill;
        float area;  // of the 100 x 50 rectangle centred on the origin
        Vector2 centroid;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, true, 0.5f, 2500, {-25, 0}},
        {FillMethod::Horizontal, true, 1.0f, 5000, {0, 0}},
        {FillMethod::Vertical, true, 0.25f, 1250, {0, -18.75f}},
        // A quarter round from straight up: the upper right quarter, or with the clock
        // reversed the upper left.
        {FillMethod::Radial360, true, 0.25f, 1250, {25, 12.5f}},
        {FillMethod::Radial360, false, 0.25f, 1250, {-25, 12.5f}},
        {FillMethod::Radial360, true, 0.5f, 2500, {25, 0}},
        {FillMethod::Radial360, true, 1.0f, 5000, {0, 0}},
        {FillMethod::Horizontal, true, 0.0f, 0, {0, 0}},
        {FillMethod::Radial360, true, 0.0f, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        ImageShape s;
        s.rect = {-50, -25, 100, 50};
        s.type = ImageType::Filled;
        s.method = c.method;
        s.clockwise = c.clockwise;
        s.fill = c.fill;
        std::vector<ImageVertex> v;
        imageTriangles(s, v);
        const Coverage got = cover(v);
        SCOPED_TRACE(::testing::Message() << int(c.method) << " fill " << c.fill);
        EXPECT_NEAR(got.area, c.area, 0.5f);
        if (c.area > 0) {
            EXPECT_NEAR(got.centroid.x, c.centroid.x, 0.5f);
            EXPECT_NEAR(got.centroid.y, c.centroid.y, 0.5f);
        }
    }
}

TEST(ImageGeometry, RadialFillPassesCornersExactly) {
    // An eighth of a square ends on its top-right corner, three eighths on the bottom right;
    // 0.6 is 36 degrees past straight down, along the bottom edge (the fill is an angle, so
    // the area does not grow evenly with it).
    const float past = 0.5f * 50 * 50 * std::tan(36 * kDeg2Rad);
    for (auto [fill, area] : {std::pair{0.125f, 1250.0f}, {0.375f, 3750.0f}, {0.6f, 5000 + past}}) {
        ImageShape s;
        s.rect = {0, 0, 100, 100};
        s.type = ImageType::Filled;
        s.method = FillMethod::Radial360;
        s.fill = fill;
        std::vector<ImageVertex> v;
        imageTriangles(s, v);
        EXPECT_NEAR(cover(v).area, area, 0.5f) << fill;
    }
}

TEST(ImageGeometry, TextureFollowsTheRectangleTopRowAtTheTop) {
    ImageShape s;
    s.rect = {10, 20, 40, 20};
    s.type = ImageType::Filled;
    s.fill = 0.5f;
    std::vector<ImageVertex> v;
    imageTriangles(s, v);
    ASSERT_EQ(v.size(), 6u);
    for (const ImageVertex& x : v) {
        // A fill crops the picture rather than squeezing it.
        EXPECT_FLOAT_EQ(x.uv.x, (x.p.x - 10) / 40);
        EXPECT_FLOAT_EQ(x.uv.y, 1 - (x.p.y - 20) / 20);
    }
}

TEST(ImageGeometry, PreserveAspectCentresTheSpriteShape) {
    ImageShape s;
    s.rect = {0, 0, 200, 100};
    s.preserveAspect = true;
    s.spriteAspect = 1;
    const Rect r = imageDrawRect(s);
    EXPECT_EQ(r, (Rect{50, 0, 100, 100}));
    s.spriteAspect = 4;
    EXPECT_EQ(imageDrawRect(s), (Rect{0, 25, 200, 50}));
    s.spriteAspect = 0;  // no sprite: the whole rectangle
    EXPECT_EQ(imageDrawRect(s), s.rect);
    // An empty or inverted rectangle draws nothing.
    s.rect = {0, 0, -5, 10};
    std::vector<ImageVertex> v;
    imageTriangles(s, v);
    EXPECT_TRUE(v.empty());
}

}  // namespace

TEST(ImageGeometry, RoundedCornersCutOnlyTheCorners) {
    // A 100 x 50 image: each corner loses a square of the radius less its quarter circle; a
    // radius past half the shorter side is held there (a pill); texture coordinates stay those
    // of the plain rectangle at every vertex.
    struct Case {
        float radius, heldRadius;
    };
    for (const Case c : {Case{10, 10}, Case{40, 25}, Case{0, 0}, Case{-5, 0}}) {
        ImageShape s;
        s.rect = {-50, -25, 100, 50};
        s.cornerRadius = c.radius;
        std::vector<ImageVertex> v;
        imageTriangles(s, v);
        SCOPED_TRACE(::testing::Message() << "radius " << c.radius);
        const float cut = (4 - kPi) * c.heldRadius * c.heldRadius;
        // Six steps a quarter circle: the polygon falls short of the circle by 1.1 %.
        EXPECT_NEAR(cover(v).area, 5000 - cut, 0.015f * kPi * c.heldRadius * c.heldRadius + 0.5f);
        EXPECT_NEAR(cover(v).centroid.x, 0, 0.01f);
        EXPECT_NEAR(cover(v).centroid.y, 0, 0.01f);
        for (const ImageVertex& p : v) {
            EXPECT_NEAR(p.uv.x, (p.p.x + 50) / 100, 1e-4f);
            EXPECT_NEAR(p.uv.y, 1 - (p.p.y + 25) / 50, 1e-4f);
            EXPECT_LE(std::fabs(p.p.x), 50.001f);
            EXPECT_LE(std::fabs(p.p.y), 25.001f);
        }
    }
}
