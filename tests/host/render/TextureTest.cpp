// Textures and sprites by name: loading from the asset folders, the cache, missing and damaged
// files (reported once, drawn white), the scene-data kinds, and the images the build draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/core/Resources.h"
#include "host/render/Sprite.h"
#include "host/render/Texture.h"

using namespace host;
namespace fs = std::filesystem;

namespace {

template <class T>
Json written(const T& value) {
    Json out;
    FieldCodec<T>::write(value, out);
    return out;
}

int linesContaining(const std::string& text) {
    int n = 0;
    for (const std::string& l : Log::instance().sinceSceneStart())
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

// An asset folder of the test's own, searched before the build's and the source tree's.
class TextureFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        Log::instance().sceneStarted();
        root_ = fs::temp_directory_path() /
                ("haulage-textures-" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root_ / "textures");
        ::setenv("HAULAGE_ASSETS", root_.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("HAULAGE_ASSETS");
        fs::remove_all(root_);
        resetProcessState();
    }
    void writeTexture(const std::string& name, const Bitmap& image) {
        std::string error;
        ASSERT_TRUE(writeBmpFile((root_ / "textures" / (name + ".bmp")).string(), image, error));
    }
    void writeBytes(const std::string& name, const std::string& bytes) {
        std::ofstream(root_ / "textures" / (name + ".bmp"), std::ios::binary) << bytes;
    }
    fs::path root_;
};

Bitmap solid(int w, int h, std::uint8_t r) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = b.pixel(x, y);
            p[0] = r, p[1] = 0, p[2] = 0, p[3] = 255;
        }
    return b;
}

}  // namespace

TEST_F(TextureFiles, LoadsByNameOnceAndSharesIt) {
    writeTexture("pad", solid(4, 2, 200));
    TextureRef t = loadTexture("pad");
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->placeholder);
    EXPECT_EQ(t->name, "pad");
    EXPECT_EQ(t->width, 4);
    EXPECT_EQ(t->height, 2);
    EXPECT_EQ(t->rgba[0], 200);
    EXPECT_EQ(t->path, (root_ / "textures" / "pad.bmp").string());
    // Changing the file later does not change what the game already holds.
    writeTexture("pad", solid(8, 8, 10));
    EXPECT_EQ(loadTexture("pad"), t);
}

TEST_F(TextureFiles, MissingOrDamagedFilesAreReportedOnceAndDrawWhite) {
    writeBytes("broken", "BM this is not a picture");
    for (const char* name : {"nowhere", "broken"}) {
        TextureRef first = loadTexture(name);
        TextureRef second = loadTexture(name);
        ASSERT_TRUE(first) << name;
        EXPECT_EQ(first, second) << name;
        EXPECT_TRUE(first->placeholder) << name;
        EXPECT_EQ(first->width, 1);
        EXPECT_EQ(first->height, 1);
        EXPECT_EQ(first->rgba, (std::vector<std::uint8_t>{255, 255, 255, 255}));
        EXPECT_EQ(linesContaining(std::string("render: texture '") + name + "'"), 1) << name;
    }
    EXPECT_EQ(linesContaining("textures/nowhere.bmp"), 1);
    EXPECT_EQ(linesContaining((root_ / "textures" / "broken.bmp").string()), 1);
}

TEST_F(TextureFiles, SceneDataNamesTexturesAndSprites) {
    writeTexture("lock", solid(64, 32, 1));
    FieldContext ctx;
    std::string err;

    TextureRef t;
    ASSERT_TRUE(FieldCodec<TextureRef>::read(t, "lock", ctx, err)) << err;
    EXPECT_EQ(t->width, 64);
    EXPECT_EQ(written<TextureRef>(t), "lock");
    EXPECT_TRUE(FieldCodec<TextureRef>::read(t, nullptr, ctx, err));
    EXPECT_FALSE(t);
    EXPECT_TRUE(FieldCodec<TextureRef>::read(t, "", ctx, err));
    EXPECT_FALSE(t);
    EXPECT_FALSE(FieldCodec<TextureRef>::read(t, 3, ctx, err));

    SpriteRef s;
    ASSERT_TRUE(FieldCodec<SpriteRef>::read(s, "lock", ctx, err)) << err;
    EXPECT_EQ(s->size().x, 0.64f);
    EXPECT_EQ(s->size().y, 0.32f);
    EXPECT_EQ(s, loadSprite("lock"));  // same settings, same sprite
    EXPECT_EQ(written<SpriteRef>(s), "lock");

    Json custom = {{"texture", "lock"}, {"pixelsPerUnit", 32}, {"pivot", {0.5, 0}}};
    ASSERT_TRUE(FieldCodec<SpriteRef>::read(s, custom, ctx, err)) << err;
    EXPECT_EQ(s->size().x, 2.0f);
    EXPECT_EQ(s->pivot, (Vector2{0.5f, 0}));
    EXPECT_NE(s, loadSprite("lock"));
    SpriteRef again;
    ASSERT_TRUE(FieldCodec<SpriteRef>::read(again, written<SpriteRef>(s), ctx, err));
    EXPECT_EQ(again, s);

    const Json bad[] = {Json{{"texture", "lock"}, {"pixelsPerUnit", 0}},
                        Json{{"texture", "lock"}, {"colour", 1}}, Json{{"pixelsPerUnit", 5}},
                        Json::array({1, 2})};
    for (const Json& j : bad) {
        err.clear();
        EXPECT_FALSE(FieldCodec<SpriteRef>::read(s, j, ctx, err)) << j.dump();
        EXPECT_FALSE(err.empty()) << j.dump();
    }
}

// The images gen_images draws at build time, read back through the same lookup as the game's.
TEST(GeneratedImages, TheBuildDrawsTheGamesImages) {
    resetProcessState();
    const char* names[] = {"steering",     "gas_pad",    "brake_pad",    "gear_forward",
                           "gear_reverse", "arrow_left", "arrow_right",  "lock",
                           "life",         "radar_bg",   "radar_player", "radar_marker"};
    for (const char* name : names) {
        ASSERT_FALSE(findResource(Textures::relativePath(name)).empty())
            << name << ": not found; the build target haulage_images draws it";
        TextureRef t = loadTexture(name);
        EXPECT_FALSE(t->placeholder) << name;
        EXPECT_GT(t->width, 8) << name;
    }
    // The wheel: transparent corners, an opaque rim, and a see-through gap inside the rim.
    TextureRef wheel = loadTexture("steering");
    auto alpha = [&](int x, int y) { return wheel->rgba[(y * wheel->width + x) * 4 + 3]; };
    const int w = wheel->width, h = wheel->height;
    EXPECT_EQ(w, h);
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(w / 2, h / 2), 255);             // hub
    EXPECT_EQ(alpha(w / 2, h - h * 20 / 256), 255);  // rim, bottom
    EXPECT_EQ(alpha(w / 2, h * 60 / 256), 0);        // between rim and hub, above the hub

    TextureRef white = loadTexture("white");
    EXPECT_EQ(white->width, 1);
    EXPECT_FALSE(white->placeholder);
    EXPECT_EQ(white->rgba, (std::vector<std::uint8_t>{255, 255, 255, 255}));
}
