// The render tests' fixture: context, scene loading, frames, read-back and PNG files.
#include "RenderFixture.h"

#include <filesystem>

#include "host/core/Registry.h"
#include "host/engine/Runtime.h"
#include "host/input/Input.h"
#include "host/prefs/AtomicFile.h"
#include "host/render/Image.h"
#include "host/render/Texture.h"
#include "host/scene/SceneManager.h"

namespace rendertest {

// Shares one GL context across a test suite, while each test gets its own renderer and freshly
// reset process state. SetUp skips the test when there is no usable context. A test then loads a
// scene, runs frames and captures, in that order, because capture fills the pixels and size that
// the pixel lookups read.
std::unique_ptr<GlTestContext> RenderTest::context;

void RenderTest::SetUpTestSuite() {
    context = std::make_unique<GlTestContext>(kWidth, kHeight);
}

void RenderTest::TearDownTestSuite() {
    context.reset();
}

void RenderTest::SetUp() {
    if (!context->ok()) GTEST_SKIP() << "no OpenGL context here: " << context->reason();
    freshProcess();
    std::string error;
    ASSERT_TRUE(renderer.init(error)) << error;
}

void RenderTest::freshProcess() {
    host::resetProcessState();
    host::input().setScreenSize(kWidth, kHeight);
    // The fixtures' textures: plain white, and one red over green to show which way is up.
    host::Bitmap white(4, 4), split(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            std::uint8_t* w = white.pixel(x, y);
            w[0] = w[1] = w[2] = w[3] = 255;
            std::uint8_t* s = split.pixel(x, y);
            s[0] = y < 2 ? 255 : 0, s[1] = y < 2 ? 0 : 255, s[2] = 0, s[3] = 255;
        }
    host::textures().add("render_test_white", white);
    host::textures().add("render_test_split", split);
}

void RenderTest::load(const std::string& file) {
    const auto path = std::filesystem::path(HAULAGE_SOURCE_DIR) / "tests/scenarios/render" / file;
    const host::SceneLoadResult r = host::scenes().openFile(path);
    std::string problems;
    for (const auto& p : r.problems) problems += p.text() + "\n";
    ASSERT_TRUE(r.loaded) << problems;
}

void RenderTest::run(int n) {
    host::Runtime runtime;
    for (int i = 0; i < n; ++i) {
        host::input().beginFrame();
        // A fixed step instead of clock time, so 45 frames advance the scene by 0.75 s on a
        // machine of any speed.
        runtime.frame(1.0f / 60.0f);
        renderer.drawFrame(host::scenes().current(), kWidth, kHeight);
    }
}

void RenderTest::capture(const std::string& name) {
    ASSERT_TRUE(renderer.readPixels(pixels, width, height));
    ASSERT_EQ(width, kWidth);
    // fromBottom flips rows using kHeight, so an image of another height would be looked up at the
    // wrong rows.
    ASSERT_EQ(height, kHeight);
    const auto dir =
        std::filesystem::path(HAULAGE_BUILD_ASSETS_DIR).parent_path() / "screenshots" / "render";
    std::filesystem::create_directories(dir);
    const std::vector<std::uint8_t> png = host::encodePng(pixels.data(), width, height);
    ASSERT_FALSE(png.empty());
    const std::string error = host::atomic_file::replace(
        (dir / (name + ".png")).string(),
        std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    // An empty string from replace means that the file was written.
    EXPECT_EQ(error, "");
}

Pixel RenderTest::at(int x, int row) const {
    // Outside the image, or before the first capture while the size is still 0, the answer is -1
    // in each channel, which no stored byte can give.
    if (x < 0 || row < 0 || x >= width || row >= height) return {-1, -1, -1};
    // Four bytes a pixel, rows from the top: at width 320, x 5 in row 2 starts at byte 2580. Alpha
    // is left out.
    const std::uint8_t* p = &pixels[(std::size_t(row) * width + x) * 4];
    return {p[0], p[1], p[2]};
}

}  // namespace rendertest
