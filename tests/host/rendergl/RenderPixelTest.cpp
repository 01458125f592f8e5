// What the GL renderer puts on the screen, checked by pixels where each element must be (and
// must not be): cameras by depth with their viewports, lit meshes, UI fills, text and clipping,
// GUI depth, rotation and orientation, 3D text the right way round, and no allocation in a
// steady frame.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "RenderFixture.h"
#include "host/core/Behaviour.h"
#include "host/core/Registry.h"
#include "host/engine/Runtime.h"
#include "host/input/Input.h"
#include "host/render/Gui.h"
#include "host/render/Texture.h"
#include "host/scene/SceneManager.h"
#include "support/AllocationCounter.h"

namespace {

using namespace rendertest;
using testing_support::startCountingAllocations;
using testing_support::stopCountingAllocations;

// Draws one texture in OnGUI with a colour, a depth and an optional turn about a pivot.
class RenderTestGui : public host::Behaviour {
  public:
    host::TextureRef texture;
    host::Vector2 position, size, pivot;
    float angle = 0;
    host::Color color = host::Color::white();
    int depth = 0;

    void OnGUI() override {
        host::Gui& g = host::gui();
        g.setColor(color);
        g.setDepth(depth);
        if (angle != 0) g.rotateAroundPivot(angle, pivot);
        g.drawTexture({position.x, position.y, size.x, size.y}, texture);
    }
    static void bind(host::Binder<RenderTestGui>& b) {
        b.field("texture", &RenderTestGui::texture)
            .field("position", &RenderTestGui::position)
            .field("size", &RenderTestGui::size)
            .field("pivot", &RenderTestGui::pivot)
            .field("angle", &RenderTestGui::angle)
            .field("color", &RenderTestGui::color)
            .field("depth", &RenderTestGui::depth);
    }
};
HOST_REGISTER_COMPONENT(RenderTestGui, "RenderTestGui");

using RenderPixels = RenderTest;

TEST_F(RenderPixels, CamerasDrawByDepthIntoTheirViewports) {
    load("cube.json");
    run(2);
    capture("cube");
    // The main camera (depth -1, listed second) first, the inset (depth 1) over its corner.
    EXPECT_TRUE(isRed(fromBottom(160, 120))) << fromBottom(160, 120);
    // Behind the main camera's meshes the sky: at and below the horizon its background
    // #202040 paled by a quarter of 45 % (its brightest channel) towards white; deeper above.
    EXPECT_TRUE(near(fromBottom(5, 5), 57, 57, 86)) << fromBottom(5, 5);
    EXPECT_LT(fromBottom(5, 235).r + fromBottom(5, 235).g, fromBottom(5, 5).r + fromBottom(5, 5).g)
        << fromBottom(5, 235);
    EXPECT_TRUE(near(fromBottom(300, 220), 0, 255, 0)) << "inset: " << fromBottom(300, 220);
    EXPECT_TRUE(near(fromBottom(230, 220), 0x20, 0x20, 0x40)) << fromBottom(230, 220);
    // The sphere 2.5 to the right: 2.5 / (tan 30 deg * 5 * 4/3) of the half width.
    const Pixel ball = fromBottom(264, 120);
    EXPECT_TRUE(ball.r > 110 && ball.g > 110 && ball.b < 60) << ball;
    // Lit from above: the cube's top is out of sight, its front is lit but not fully.
    EXPECT_LT(fromBottom(160, 120).r, 250);
}

// Seen from 30 m straight above (x to the right, z up the screen, about 6.9 pixels a metre):
// the sun stands over +x and -z, so the 10 m pillar's shadow runs about 6 m towards -x and +z.
TEST_F(RenderPixels, APillarShadowsTheGroundAwayFromTheSunOnly) {
    load("shadow.json");
    run(2);
    capture("shadow");
    const Pixel shade = fromBottom(144, 143), sunny = fromBottom(176, 97);
    const Pixel beyond = fromBottom(118, 180);  // past the shadow's end, on its line
    EXPECT_LT(shade.r + shade.g + shade.b + 60, sunny.r + sunny.g + sunny.b)
        << "shade " << shade << ", sunny " << sunny;
    EXPECT_TRUE(near(beyond, sunny.r, sunny.g, sunny.b, 4)) << beyond << " against " << sunny;
    // Ground far to the side of the pillar is as lit as the sunny side next to it.
    EXPECT_TRUE(near(fromBottom(20, 20), sunny.r, sunny.g, sunny.b, 4)) << fromBottom(20, 20);
}

// The depth of casters that stand still is kept between frames: once the pillar has stood long
// enough to be kept, moving it must take its shadow along, in the first frame and once it has
// come to rest again, with nothing left where it stood.
TEST_F(RenderPixels, AShadowFollowsACasterThatMovesAfterStandingStill) {
    load("shadow.json");
    run(45);
    ASSERT_GT(renderer.lastStats().shadowStanding, 0u) << "the pillar's depth is not kept";
    capture("shadow_kept");
    const Pixel sunny = fromBottom(176, 97);
    const auto shaded = [&](Pixel p) { return p.r + p.g + p.b + 60 < sunny.r + sunny.g + sunny.b; };
    ASSERT_TRUE(shaded(fromBottom(144, 143))) << fromBottom(144, 143) << " against " << sunny;

    host::Object* pillar = host::scenes().current()->find("pillar");
    ASSERT_NE(pillar, nullptr);
    pillar->transform().setPosition({-12, 5, 0});  // about 83 pixels to the left
    for (int frames : {1, 45}) {
        SCOPED_TRACE(frames);
        run(frames);
        capture("shadow_moved");
        EXPECT_TRUE(near(fromBottom(144, 143), sunny.r, sunny.g, sunny.b, 4))
            << "the old shadow stays: " << fromBottom(144, 143) << " against " << sunny;
        EXPECT_TRUE(shaded(fromBottom(61, 143))) << fromBottom(61, 143) << " against " << sunny;
    }
    EXPECT_GT(renderer.lastStats().shadowStanding, 0u);
}

TEST_F(RenderPixels, UiImagesFillTextsDrawAndScrollAreasClip) {
    load("ui_fill.json");
    run(2);
    capture("ui_fill");
    // The bar (x 60..260, y 170..210) is filled from the left to half way.
    EXPECT_TRUE(isRed(fromBottom(70, 190))) << fromBottom(70, 190);
    EXPECT_TRUE(isRed(fromBottom(150, 190))) << fromBottom(150, 190);
    EXPECT_TRUE(isBlack(fromBottom(170, 190))) << fromBottom(170, 190);
    EXPECT_TRUE(isBlack(fromBottom(250, 190))) << fromBottom(250, 190);
    // The dial (x 120..200, y 80..160) a quarter round, clockwise from straight up.
    EXPECT_TRUE(isGreen(fromBottom(180, 140))) << fromBottom(180, 140);
    EXPECT_TRUE(isBlack(fromBottom(140, 140))) << fromBottom(140, 140);
    EXPECT_TRUE(isBlack(fromBottom(180, 100))) << fromBottom(180, 100);
    EXPECT_TRUE(isBlack(fromBottom(140, 100))) << fromBottom(140, 100);
    // The label (x 10..160, y 10..50): ink inside, none above it.
    int ink = 0, stray = 0;
    for (int y = 10; y < 50; ++y)
        for (int x = 10; x < 160; ++x) ink += fromBottom(x, y).r > 128;
    for (int y = 55; y < 70; ++y)
        for (int x = 0; x < 160; ++x) stray += fromBottom(x, y).r > 40;
    EXPECT_GT(ink, 150);
    EXPECT_EQ(stray, 0);
    // The strip (160 wide) shows only through its 60-wide window (x 170..230, y 10..50).
    EXPECT_TRUE(near(fromBottom(200, 30), 0, 0x80, 0xff)) << fromBottom(200, 30);
    EXPECT_TRUE(isBlack(fromBottom(260, 30))) << fromBottom(260, 30);
}

TEST_F(RenderPixels, GuiDrawsByDepthTurnedAboutThePivotTheRightWayUp) {
    load("gui.json");
    run(2);
    capture("gui");
    // The bar (40..160 x 100..120) turned 90 degrees about (100, 110): now x 90..110, y 50..170.
    EXPECT_TRUE(isBlue(fromTop(100, 60))) << fromTop(100, 60);
    EXPECT_TRUE(isBlue(fromTop(100, 160))) << fromTop(100, 160);
    EXPECT_TRUE(isBlack(fromTop(50, 110))) << fromTop(50, 110);
    EXPECT_TRUE(isBlack(fromTop(150, 110))) << fromTop(150, 110);
    // Green (depth 0, drawn first) lies over red (depth 1) where they overlap.
    EXPECT_TRUE(isGreen(fromTop(245, 65))) << fromTop(245, 65);
    EXPECT_TRUE(isRed(fromTop(210, 30))) << fromTop(210, 30);
    EXPECT_TRUE(isGreen(fromTop(280, 100))) << fromTop(280, 100);
    // The texture's top row (red) at the top of its rectangle (220..260 x 160..200).
    EXPECT_TRUE(isRed(fromTop(240, 168))) << fromTop(240, 168);
    EXPECT_TRUE(isGreen(fromTop(240, 192))) << fromTop(240, 192);
}

TEST_F(RenderPixels, TextMeshReadsUprightAndUnmirrored) {
    load("text3d.json");
    run(2);
    capture("text3d");
    int x0 = kWidth, x1 = -1, y0 = kHeight, y1 = -1;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (fromTop(x, y).r > 128) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    ASSERT_GE(x1, 0) << "no text on screen";
    // About a third of the screen tall, near the middle (anchored at its centre).
    EXPECT_GT(y1 - y0, 50);
    EXPECT_LT(y1 - y0, 120);
    EXPECT_NEAR((x0 + x1) / 2, kWidth / 2, 30);
    EXPECT_NEAR((y0 + y1) / 2, kHeight / 2, 30);
    // An L: ink down the left side and along the foot, none in the upper right.
    auto share = [&](int ax, int ay, int bx, int by) {
        int n = 0, total = 0;
        for (int y = ay; y < by; ++y)
            for (int x = ax; x < bx; ++x) ++total, n += fromTop(x, y).r > 128;
        return total ? double(n) / total : 0.0;
    };
    const int mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    EXPECT_GT(share(x0, y0, mx, my), 0.25) << "upper left";
    EXPECT_LT(share(mx + 1, y0, x1 + 1, my), 0.03) << "upper right";
    EXPECT_GT(share(mx + 1, my + 1, x1 + 1, y1 + 1), 0.15) << "lower right";
}

TEST_F(RenderPixels, SpritesAndTexturedQuadsUnderAnOrthographicCamera) {
    load("flat.json");
    run(2);
    capture("flat");
    // 24 pixels a unit, the origin at (160, 120). The upright sprite (x -6..-2): red on top.
    EXPECT_TRUE(isRed(fromBottom(40, 160))) << fromBottom(40, 160);
    EXPECT_TRUE(isGreen(fromBottom(40, 80))) << fromBottom(40, 80);
    // Flipped upside down (x -2..2).
    EXPECT_TRUE(isGreen(fromBottom(160, 160))) << fromBottom(160, 160);
    EXPECT_TRUE(isRed(fromBottom(160, 80))) << fromBottom(160, 80);
    // The blue one (x -3.5..-1.5) is behind both in depth but sorted over them.
    EXPECT_TRUE(isBlue(fromBottom(100, 120))) << fromBottom(100, 120);
    EXPECT_TRUE(isBlue(fromBottom(115, 110))) << fromBottom(115, 110);
    // The quad (x 3..6) shows its texture the right way up, lit.
    EXPECT_TRUE(isRed(fromBottom(268, 150))) << fromBottom(268, 150);
    EXPECT_TRUE(isGreen(fromBottom(268, 90))) << fromBottom(268, 90);
    EXPECT_TRUE(isBlack(fromBottom(310, 120))) << fromBottom(310, 120);
}

std::unique_ptr<std::vector<int>> kept;  // so the probe's allocation cannot be left out

TEST_F(RenderPixels, SteadyFramesAllocateNothing) {
    startCountingAllocations();
    kept = std::make_unique<std::vector<int>>(64);
    ASSERT_GT(stopCountingAllocations(), 0u) << "the counter does not see allocations";
    for (const char* file : {"cube.json", "ui_fill.json", "gui.json", "text3d.json", "flat.json"}) {
        SCOPED_TRACE(file);
        freshProcess();
        load(file);
        run(3);  // first frames upload textures and grow buffers
        host::Runtime runtime;
        std::uint64_t allocations = 0;
        for (int i = 0; i < 5; ++i) {
            host::input().beginFrame();
            runtime.frame(1.0f / 60.0f);
            startCountingAllocations();
            renderer.drawFrame(host::scenes().current(), kWidth, kHeight);
            allocations += stopCountingAllocations();
        }
        EXPECT_EQ(allocations, 0u);
    }
}

}  // namespace
