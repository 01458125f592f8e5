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
        const std::vector<std::uint8_t> png = encodePng(image);
        ASSERT_FALSE(png.empty());
        writeBytes(name, std::string(png.begin(), png.end()));
    }
    void writeBytes(const std::string& name, const std::string& bytes) {
        std::ofstream(root_ / "textures" / (name + ".png"), std::ios::binary) << bytes;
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
    EXPECT_EQ(t->path, (root_ / "textures" / "pad.png").string());
    // Changing the file later does not change what the game already holds.
    writeTexture("pad", solid(8, 8, 10));
    EXPECT_EQ(loadTexture("pad"), t);
}

// Every way a texture file can be unusable: each is reported once, with its path and the
// reason, and draws as 1 x 1 white; none crashes.
TEST_F(TextureFiles, MissingOrDamagedFilesAreReportedOnceAndDrawWhite) {
    const std::vector<std::uint8_t> good = encodePng(solid(16, 16, 90));
    const std::string whole(good.begin(), good.end());
    // The header's width and height (bytes 16 to 23) made to claim a picture too big.
    auto claiming = [&](std::uint32_t w, std::uint32_t h) {
        std::string b = whole;
        for (int i = 0; i < 4; ++i) {
            b[16 + i] = char(w >> (24 - 8 * i));
            b[20 + i] = char(h >> (24 - 8 * i));
        }
        return b;
    };
    std::string badData = whole;
    for (std::size_t i = 41; i < badData.size() - 12; ++i) badData[i] = char(0x5A);
    struct Case {
        const char* name;
        bool file;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"nowhere", false, "", "no file textures/nowhere.png under"},
        {"notpng", true, "BM this is not a picture", "not a PNG file"},
        {"empty", true, "", "not a PNG file"},
        {"cut", true, whole.substr(0, whole.size() / 2), "damaged PNG"},
        {"header_only", true, whole.substr(0, 20), "unreadable PNG header"},
        {"wide", true, claiming(8193, 16), "unreadable PNG header"},
        {"huge", true, claiming(5000, 5000), "5000 x 5000 pixels is larger than a texture"},
        {"scrambled", true, badData, "damaged PNG"},
        {"folder", false, "", "no file textures/folder.png under"},
    };
    fs::create_directories(root_ / "textures" / "folder.png");
    for (const Case& c : cases)
        if (c.file) writeBytes(c.name, c.bytes);
    for (const Case& c : cases) {
        TextureRef first = loadTexture(c.name);
        TextureRef second = loadTexture(c.name);
        ASSERT_TRUE(first) << c.name;
        EXPECT_EQ(first, second) << c.name;
        EXPECT_TRUE(first->placeholder) << c.name;
        EXPECT_EQ(first->width, 1);
        EXPECT_EQ(first->height, 1);
        EXPECT_EQ(first->rgba, (std::vector<std::uint8_t>{255, 255, 255, 255}));
        const std::string tag = std::string("render: texture '") + c.name + "'";
        ASSERT_EQ(linesContaining(tag), 1) << c.name;
        for (const std::string& line : Log::instance().sinceSceneStart()) {
            if (line.find(tag) == std::string::npos) continue;
            EXPECT_NE(line.find(c.reason), std::string::npos) << line;
            if (c.file) {
                EXPECT_NE(line.find((root_ / "textures" / c.name).string() + ".png: "),
                          std::string::npos)
                    << line;
            }
        }
    }
}

// What the game writes (screenshots, the build's images) reads back pixel for pixel, alpha
// included.
TEST(PngFiles, EncodedImagesDecodeToTheSamePixels) {
    Bitmap in(3, 2);
    const std::uint8_t px[6][4] = {{255, 0, 0, 255}, {0, 255, 0, 128},     {0, 0, 255, 0},
                                   {10, 20, 30, 40}, {255, 255, 255, 255}, {1, 2, 3, 4}};
    for (int i = 0; i < 6; ++i) std::copy(px[i], px[i] + 4, in.pixel(i % 3, i / 3));
    Bitmap out;
    std::string error;
    ASSERT_TRUE(decodePng(encodePng(in), out, error)) << error;
    EXPECT_EQ(out.width, 3);
    EXPECT_EQ(out.height, 2);
    EXPECT_EQ(out.rgba, in.rgba);
    EXPECT_TRUE(encodePng(nullptr, 1, 1).empty());
    EXPECT_TRUE(encodePng(in.rgba.data(), 0, 2).empty());

    // An empty data chunk before the real one (a fuzzing find: the reader copied nothing into
    // a buffer it had not allocated yet, which the sanitizer build stops on) reads as nothing.
    const std::vector<std::uint8_t> png = encodePng(in);
    const std::size_t afterHeader = 8 + 4 + 4 + 13 + 4;  // signature, IHDR chunk
    std::vector<std::uint8_t> padded(png.begin(), png.begin() + afterHeader);
    const std::uint8_t emptyChunk[12] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0, 0, 0, 0};
    padded.insert(padded.end(), std::begin(emptyChunk), std::end(emptyChunk));
    padded.insert(padded.end(), png.begin() + afterHeader, png.end());
    ASSERT_TRUE(decodePng(padded, out, error)) << error;
    EXPECT_EQ(out.rgba, in.rgba);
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
