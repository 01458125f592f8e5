#include "host/render/gl/MipChain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using host::gl::halveImage;

// An RGBA image whose texel (x, y) has red x * 40 + y * 100, green 255 - that, blue 7, alpha
// 255 in the left half and 0 in the right.
std::vector<std::uint8_t> ramp(int w, int h) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto v = std::uint8_t(x * 40 + y * 100);
            rgba.insert(rgba.end(),
                        {v, std::uint8_t(255 - v), 7, std::uint8_t(2 * x < w ? 255 : 0)});
        }
    return rgba;
}

TEST(MipChainTest, EachTexelIsTheRoundedMeanOfTheTwoByTwoItCovers) {
    const auto src = ramp(4, 2);
    std::vector<std::uint8_t> out;
    halveImage(src.data(), 4, 2, out);
    ASSERT_EQ(out.size(), 2u * 1u * 4u);
    // Left: reds 0, 40, 100, 140 -> 70; right: 80, 120, 180, 220 -> 150.
    EXPECT_EQ(out[0], 70);
    EXPECT_EQ(out[1], 185);
    EXPECT_EQ(out[2], 7);
    EXPECT_EQ(out[3], 255);
    EXPECT_EQ(out[4], 150);
    EXPECT_EQ(out[5], 105);
    EXPECT_EQ(out[7], 0);
}

TEST(MipChainTest, OddAndThinImagesShrinkToAtLeastOneTexel) {
    struct Case {
        int w, h, outW, outH;
        std::uint8_t firstRed;  // of texel (0, 0)
    };
    // 3 x 3: the 2 x 2 at the corner (0, 40, 100, 140); 1 x 2: one column read twice (0, 100);
    // 1 x 1 stays itself.
    for (const Case c :
         {Case{3, 3, 1, 1, 70}, Case{1, 2, 1, 1, 50}, Case{5, 1, 2, 1, 20}, Case{1, 1, 1, 1, 0}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const auto src = ramp(c.w, c.h);
        std::vector<std::uint8_t> out(99, 1);
        halveImage(src.data(), c.w, c.h, out);
        ASSERT_EQ(out.size(), std::size_t(c.outW * c.outH * 4));
        EXPECT_EQ(out[0], c.firstRed);
    }
}

}  // namespace
