// The render scale: the world's cameras draw into a smaller target stretched over the window,
// while the HUD stays sharp at full size; a scale of 1 draws as if it had never been set.
#include <gtest/gtest.h>

#include <limits>

#include "RenderFixture.h"
#include "host/scene/SceneManager.h"

namespace {

using namespace rendertest;

class RenderScale : public RenderTest {
  protected:
    // Pixels along row `y` (from the bottom) from x0 to x1 that are neither colour a nor b:
    // the blend a filtered edge leaves.
    int blendedAlongRow(int y, int x0, int x1, Pixel a, Pixel b) const {
        int n = 0;
        for (int x = x0; x <= x1; ++x) {
            const Pixel p = fromBottom(x, y);
            if (!near(p, a.r, a.g, a.b, 4) && !near(p, b.r, b.g, b.b, 4)) ++n;
        }
        return n;
    }
};

TEST_F(RenderScale, TheWorldIsStretchedAndTheHudStaysSharp) {
    load("scaled_world.json");
    renderer.setRenderScale(0.5f);
    run(2);
    capture("scaled_world_half");
    const Pixel cube = fromBottom(125, 120), sky = fromBottom(95, 120);
    ASSERT_TRUE(isRed(cube)) << cube;
    // The cube's left edge (near x 108) was drawn at half size and filtered up: blended pixels.
    EXPECT_GE(blendedAlongRow(120, 95, 125, cube, sky), 1)
        << "the world was not drawn at the smaller scale";
    // The HUD bar (x 140 to 180) over it: full white right from its first column, the cube's
    // red right up to it.
    EXPECT_TRUE(near(fromBottom(140, 120), 255, 255, 255, 0)) << fromBottom(140, 120);
    EXPECT_TRUE(near(fromBottom(139, 120), cube.r, cube.g, cube.b, 4)) << fromBottom(139, 120);
    EXPECT_TRUE(near(fromBottom(179, 120), 255, 255, 255, 0)) << fromBottom(179, 120);
    EXPECT_TRUE(near(fromBottom(180, 120), cube.r, cube.g, cube.b, 4)) << fromBottom(180, 120);
    EXPECT_TRUE(near(fromBottom(160, 110), 255, 255, 255, 0)) << fromBottom(160, 110);
    EXPECT_TRUE(near(fromBottom(160, 109), cube.r, cube.g, cube.b, 4)) << fromBottom(160, 109);
    // The inset camera keeps its place on the window (the top-right quarter).
    EXPECT_TRUE(near(fromBottom(300, 220), 0, 255, 0)) << fromBottom(300, 220);
    EXPECT_TRUE(near(fromBottom(244, 184), 0, 255, 0)) << fromBottom(244, 184);
    EXPECT_FALSE(near(fromBottom(235, 184), 0, 255, 0, 60)) << fromBottom(235, 184);
    EXPECT_FALSE(near(fromBottom(300, 175), 0, 255, 0, 60)) << fromBottom(300, 175);
}

TEST_F(RenderScale, FullScaleDrawsExactlyAsWithoutOne) {
    load("scaled_world.json");
    run(2);
    capture("scaled_world_full");
    const std::vector<std::uint8_t> fresh = pixels;
    const Pixel cube = fromBottom(125, 120), sky = fromBottom(95, 120);
    // Drawn straight at full size, the cube's edge is hard.
    EXPECT_EQ(blendedAlongRow(120, 95, 125, cube, sky), 0);

    renderer.setRenderScale(0.5f);
    run(2);
    capture("scaled_world_half_again");
    EXPECT_NE(pixels, fresh) << "a scale of 0.5 changed nothing";
    renderer.setRenderScale(1);
    run(2);
    capture("scaled_world_full_again");
    EXPECT_EQ(pixels, fresh) << "back at scale 1 the frame differs from one never scaled";
}

TEST_F(RenderScale, ScalesOutOfRangeAreClamped) {
    renderer.setRenderScale(0.01f);
    EXPECT_FLOAT_EQ(renderer.renderScale(), host::kMinRenderScale);
    renderer.setRenderScale(3);
    EXPECT_FLOAT_EQ(renderer.renderScale(), 1);
    renderer.setRenderScale(0.5f);
    renderer.setRenderScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(renderer.renderScale(), 1);
}

}  // namespace
