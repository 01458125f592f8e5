// What each camera draws and how: the layers its mask names, only what its view holds (by
// bounding spheres that follow the transforms), repeated meshes in one instanced draw, far and
// shadowed shapes with fewer sides; and the scene loader's refusal of layer names it does not
// know.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <string>

#include "RenderFixture.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/render/MeshRenderer.h"
#include "host/render/gl/FrameBuilder.h"
#include "host/scene/SceneManager.h"

namespace {

using namespace rendertest;
using host::PrimitiveShape;

// The sky behind the first perspective camera: a 4 x 16 grid of quads in one draw.
constexpr std::uint64_t kSkyTriangles = 4 * 16 * 2;
constexpr std::uint64_t kCubeTriangles = 12;

class DrawBudget : public RenderTest {
  protected:
    // What the cameras drew, the shadow map left out.
    std::uint32_t cameraDraws() const {
        return renderer.lastStats().draws - renderer.lastStats().shadowDraws;
    }
    std::uint64_t cameraTriangles() const {
        return renderer.lastStats().triangles - renderer.lastStats().shadowTriangles;
    }
};

TEST_F(DrawBudget, EachCameraDrawsOnlyTheLayersItsMaskNames) {
    load("layers.json");
    run(2);
    capture("layers");
    // Sky, the town by the world camera, the badge by the HUD camera; neither draws the other's.
    EXPECT_EQ(cameraDraws(), 3u);
    EXPECT_EQ(cameraTriangles(), kSkyTriangles + 2 * kCubeTriangles);
    // The town's cube would fill the HUD camera's whole view: the corners show the sky.
    EXPECT_FALSE(isRed(fromBottom(3, 3))) << fromBottom(3, 3);
    EXPECT_TRUE(isRed(fromBottom(160, 95))) << fromBottom(160, 95);
    EXPECT_TRUE(isBlue(fromBottom(160, 120))) << fromBottom(160, 120);
    // The sun's shadow map is drawn from the world's casters only: the town, not the badge.
    EXPECT_EQ(renderer.lastStats().shadowDraws, 1u);
    EXPECT_EQ(renderer.lastStats().shadowTriangles, kCubeTriangles);
}

TEST_F(DrawBudget, MeshesOutsideTheViewAreSkippedAndTheRestDrawnInOneCall) {
    load("culling.json");
    run(2);
    capture("culling");
    // Three cubes ahead and the long wall reaching into the view from the left, as one draw.
    EXPECT_EQ(cameraDraws(), 2u);
    EXPECT_EQ(cameraTriangles(), kSkyTriangles + 4 * kCubeTriangles);
    EXPECT_TRUE(isRed(fromBottom(110, 120))) << fromBottom(110, 120);
    EXPECT_TRUE(isGreen(fromBottom(160, 120))) << fromBottom(160, 120);
    EXPECT_TRUE(isBlue(fromBottom(210, 120))) << fromBottom(210, 120);
    const Pixel wall = fromBottom(2, 120);
    EXPECT_TRUE(wall.r > 100 && wall.g > 100 && wall.b < 60) << wall;

    // Moved behind the camera, a cube is no longer drawn; brought back, it is again.
    host::Object* cube = host::scenes().current()->find("ahead 3");
    ASSERT_NE(cube, nullptr);
    cube->transform().setPosition({1.5f, 0, -9});
    run(1);
    EXPECT_EQ(cameraTriangles(), kSkyTriangles + 3 * kCubeTriangles);
    cube->transform().setPosition({1.5f, 0, 0});
    run(1);
    EXPECT_EQ(cameraTriangles(), kSkyTriangles + 4 * kCubeTriangles);
}

// Near the camera a limb is drawn whole; the shadow map draws it with its fewest sides (they
// are within a texel of the curve), but the crate with its bevel, whose edges a sharp box would
// shadow. Far down the street the camera draws the limb with its fewest sides too.
TEST_F(DrawBudget, FarAndShadowedShapesAreDrawnWithFewerSides) {
    load("detail.json");
    run(2);
    capture("detail");
    const host::gl::MeshCatalog& meshes = renderer.frameBuilder().meshes();
    const auto capsule = std::uint32_t(PrimitiveShape::Capsule);
    auto triangles = [&](std::uint32_t mesh) {
        return std::uint64_t(meshes.geometry(mesh).indices.size() / 3);
    };
    const std::uint64_t full = triangles(capsule),
                        fewest = triangles(meshes.atSize(capsule, 1e-3f));
    ASSERT_LT(4 * fewest, full);
    host::Object* crate = host::scenes().current()->find("crate");
    ASSERT_NE(crate, nullptr);
    host::gl::MeshCatalog own;  // the renderer's catalog is read-only from here
    const std::uint64_t bevelled =
        own.geometry(own.meshOf(*crate->getComponent<host::MeshRenderer>())).indices.size() / 3;
    EXPECT_EQ(cameraTriangles(), kSkyTriangles + full + bevelled);
    EXPECT_EQ(renderer.lastStats().shadowTriangles, fewest + bevelled);

    crate->setActive(false);
    host::Object* limb = host::scenes().current()->find("limb");
    ASSERT_NE(limb, nullptr);
    limb->transform().setPosition({0, 0.3, 60});
    run(1);
    EXPECT_EQ(cameraTriangles(), kSkyTriangles + fewest);
}

TEST_F(DrawBudget, UnknownLayerNamesAreRefusedWithFileAndPointer) {
    const auto path =
        std::filesystem::path(HAULAGE_SOURCE_DIR) / "tests/scenarios/render/bad_layer.json";
    const host::SceneLoadResult r = host::scenes().openFile(path);
    EXPECT_FALSE(r.loaded);
    std::string all;
    for (const auto& p : r.problems) all += p.text() + "\n";
    EXPECT_NE(all.find("bad_layer.json: /objects/0/components/0/fields/cullingMask/1: expected "
                       "\"world\" or \"ui\""),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("bad_layer.json: /objects/1/components/0/fields/layer: expected one of "
                       "\"auto\", \"world\", \"ui\""),
              std::string::npos)
        << all;
}

}  // namespace

namespace {

using namespace rendertest;

// The same renderer on an OpenGL ES 3.0 context (phones, and WebGL 2 alike): every shader
// compiles under "#version 300 es" and the shadowed, fogged frame comes out as on desktop GL.
class OpenGlEs : public RenderTest {
  protected:
    static void SetUpTestSuite() {
        context = std::make_unique<GlTestContext>(kWidth, kHeight, true);
    }
};

TEST_F(OpenGlEs, ShadersCompileAndTheWorldIsDrawnWithItsShadow) {
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    ASSERT_NE(getString, nullptr);
    const auto* version = reinterpret_cast<const char*>(getString(0x1F02));  // GL_VERSION
    ASSERT_NE(version, nullptr);
    EXPECT_NE(std::string(version).find("OpenGL ES"), std::string::npos) << version;
    load("culling.json");
    run(2);
    capture("culling_es");
    EXPECT_GT(renderer.lastStats().shadowDraws, 0u);
    EXPECT_TRUE(isRed(fromBottom(110, 120))) << fromBottom(110, 120);
    EXPECT_TRUE(isGreen(fromBottom(160, 120))) << fromBottom(160, 120);
    EXPECT_TRUE(isBlue(fromBottom(210, 120))) << fromBottom(210, 120);
}

}  // namespace
