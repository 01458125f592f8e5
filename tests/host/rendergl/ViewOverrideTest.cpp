// The designer's additions to the frame: a view from outside the game in place of the scene's
// cameras, and lines of text on top of everything.
#include <gtest/gtest.h>

#include "host/core/Object.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/input/Input.h"
#include "host/render/Camera.h"
#include "host/render/gl/FrameBuilder.h"

using namespace host;
using namespace host::gl;

namespace {

// Builds draw lists on a 400 by 200 screen through one FrameBuilder and checks the resulting
// cameras and vertices as plain data. The builder carries its view override and overlay lines from
// one build to the next, so each test sets one, builds, clears it and builds again to see the
// ordinary frame return. GoogleTest makes a fresh fixture for each test, so neither setting leaks
// from one test into another.
class ViewOverrideBuild : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        input().setScreenSize(400, 200);
    }
    DrawList build(const Scene* s) {
        DrawList out;
        builder.build(s, 400, 200, out);
        return out;
    }
    FrameBuilder builder;
};

TEST_F(ViewOverrideBuild, TheOverrideDrawsAsOneCameraAtItsPoseWouldAndLeavesTheScenesAlone) {
    const Vector3 at{3, 8, -12};
    const Quaternion turn = Quaternion::euler(25, -40, 0);

    Scene lone;  // what a single camera at the override's pose draws
    Camera& reference = lone.createObject("reference").addComponent<Camera>();
    reference.transform().setPosition(at);
    reference.transform().setRotation(turn);
    reference.fieldOfView = 50;
    reference.nearClipPlane = 0.1f;
    reference.farClipPlane = 3000;
    const DrawList want = build(&lone);
    ASSERT_EQ(want.cameras.size(), 1u);

    // Three cameras, so the count of 3 after the override is cleared differs from the single view
    // seen while it is set.
    Scene game;  // a driving view with a controls camera over it and an inset mirror
    Camera& driving = game.createObject("driving").addComponent<Camera>();
    driving.backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    game.createObject("controls").addComponent<Camera>().depth = 2;
    game.createObject("mirror").addComponent<Camera>().rect = {0.5f, 0.5f, 0.5f, 0.5f};
    driving.transform().setPosition({0, 1, 0});

    builder.setViewOverride(ViewOverride{at, turn, 50, 0.1f, 3000});
    const DrawList got = build(&game);
    ASSERT_EQ(got.cameras.size(), 1u) << "the override alone";
    const CameraView& v = got.cameras[0];
    EXPECT_EQ(v.width, 400);
    EXPECT_EQ(v.height, 200);
    EXPECT_TRUE(v.clearColor);
    // The override carries no colour of its own: the background comes from the driving camera, not
    // from the two cameras drawn over it.
    EXPECT_EQ(v.background, driving.backgroundColor);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(v.viewProjection[i], want.cameras[0].viewProjection[i], 1e-4f) << i;
    EXPECT_EQ(driving.transform().position(), (Vector3{0, 1, 0})) << "the game's camera stays";

    builder.setViewOverride(std::nullopt);
    EXPECT_EQ(build(&game).cameras.size(), 3u) << "back to the scene's cameras";
}

TEST_F(ViewOverrideBuild, OverlayLinesDrawABandAcrossTheTopUntilCleared) {
    Scene scene;
    // The scene's own screen vertices come first in the list, so this count is also the index at
    // which the overlay's vertices begin.
    const std::size_t plain = build(&scene).screenVertices.size();
    builder.setOverlay({"level1.json was not reloaded", "level1.json: /objects/1: a problem"});
    const DrawList d = build(&scene);
    ASSERT_GT(d.screenVertices.size(), plain + 6) << "a band and the glyphs of two lines";
    // Each extreme starts at the opposite edge of the screen, so the first vertex read can already
    // move it. The six vertices are the band's two triangles, with y growing upwards: 200 is the
    // top edge.
    float top = 0, left = 400, right = 0, bottom = 200;
    for (std::size_t i = plain; i < plain + 6; ++i) {
        top = std::max(top, d.screenVertices[i].y);
        bottom = std::min(bottom, d.screenVertices[i].y);
        left = std::min(left, d.screenVertices[i].x);
        right = std::max(right, d.screenVertices[i].x);
    }
    EXPECT_FLOAT_EQ(top, 200);
    EXPECT_FLOAT_EQ(left, 0);
    EXPECT_FLOAT_EQ(right, 400);
    EXPECT_GT(bottom, 100) << "a band, not the whole screen";
    builder.setOverlay({});
    EXPECT_EQ(build(&scene).screenVertices.size(), plain);
}

}  // namespace
