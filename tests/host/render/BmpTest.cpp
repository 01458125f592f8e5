// The BMP reader and writer: pixel order and orientation, the depths authored files come in,
// and damaged files that must be refused without reading past their end.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/render/Bmp.h"

using host::Bitmap;
using host::readBmp;
using Bytes = std::vector<std::uint8_t>;

namespace {

void put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// A file with a 40-byte header, `palette` entries and raw rows as given.
Bytes makeFile(int w, int h, int bpp, const Bytes& rows, std::uint32_t paletteEntries = 0,
               std::uint32_t compression = 0) {
    const std::uint32_t offset = 14 + 40 + paletteEntries * 4;
    Bytes b(offset, 0);
    b[0] = 'B', b[1] = 'M';
    put32(b, 2, offset + static_cast<std::uint32_t>(rows.size()));
    put32(b, 10, offset);
    put32(b, 14, 40);
    put32(b, 18, static_cast<std::uint32_t>(w));
    put32(b, 22, static_cast<std::uint32_t>(h));
    put16(b, 26, 1);
    put16(b, 28, static_cast<std::uint32_t>(bpp));
    put32(b, 30, compression);
    put32(b, 46, paletteEntries);
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

// A 3 x 2 picture with a different colour in each pixel, as RGBA rows from the top.
Bitmap sample() {
    Bitmap img(3, 2);
    const std::uint8_t px[6][4] = {{255, 0, 0, 255},  {0, 255, 0, 128},  {0, 0, 255, 0},
                                   {10, 20, 30, 255}, {40, 50, 60, 200}, {70, 80, 90, 1}};
    for (int i = 0; i < 6; ++i) std::memcpy(img.pixel(i % 3, i / 3), px[i], 4);
    return img;
}

}  // namespace

TEST(Bmp, WrittenFileReadsBackPixelForPixelWithAlpha) {
    Bitmap in = sample();
    Bitmap out;
    std::string error;
    ASSERT_TRUE(readBmp(host::writeBmp(in), out, error)) << error;
    EXPECT_EQ(out.width, 3);
    EXPECT_EQ(out.height, 2);
    EXPECT_EQ(out.rgba, in.rgba);
}

TEST(Bmp, Reads24BitBottomUpRowsWithPadding) {
    // Width 3 at 24 bits is 9 bytes a row, padded to 12. Rows are stored bottom row first.
    Bytes rows = {// bottom row: blue, white, black (BGR)
                  255, 0, 0, 255, 255, 255, 0, 0, 0, 0xEE, 0xEE, 0xEE,
                  // top row: red, green, grey
                  0, 0, 255, 0, 255, 0, 128, 128, 128, 0xEE, 0xEE, 0xEE};
    Bitmap out;
    std::string error;
    ASSERT_TRUE(readBmp(makeFile(3, 2, 24, rows), out, error)) << error;
    const std::uint8_t expected[6][4] = {{255, 0, 0, 255},     {0, 255, 0, 255},
                                         {128, 128, 128, 255}, {0, 0, 255, 255},
                                         {255, 255, 255, 255}, {0, 0, 0, 255}};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(std::memcmp(out.pixel(i % 3, i / 3), expected[i], 4), 0) << "pixel " << i;
}

TEST(Bmp, TopDown32BitWithoutAlphaReadsOpaque) {
    // A negative height stores the top row first; 32-bit files without masks whose alpha bytes
    // are all zero were written without alpha.
    Bytes rows = {1, 2, 3, 0, 4, 5, 6, 0};
    Bytes file = makeFile(1, 2, 32, rows);
    put32(file, 22, static_cast<std::uint32_t>(-2));
    Bitmap out;
    std::string error;
    ASSERT_TRUE(readBmp(file, out, error)) << error;
    ASSERT_EQ(out.height, 2);
    const std::uint8_t top[4] = {3, 2, 1, 255}, bottom[4] = {6, 5, 4, 255};
    EXPECT_EQ(std::memcmp(out.pixel(0, 0), top, 4), 0);
    EXPECT_EQ(std::memcmp(out.pixel(0, 1), bottom, 4), 0);
}

TEST(Bmp, ReadsPalettedImages) {
    // 8-bit: two palette entries, one row of indices 1, 0 (padded to 4 bytes).
    Bytes rows8 = {1, 0, 0, 0};
    Bytes file8 = makeFile(2, 1, 8, rows8, 2);
    const std::uint8_t pal[8] = {0, 0, 0, 0, 0, 200, 100, 0};  // black, then (100, 200, 0)
    std::memcpy(&file8[54], pal, 8);
    Bitmap out;
    std::string error;
    ASSERT_TRUE(readBmp(file8, out, error)) << error;
    const std::uint8_t first[4] = {100, 200, 0, 255}, second[4] = {0, 0, 0, 255};
    EXPECT_EQ(std::memcmp(out.pixel(0, 0), first, 4), 0);
    EXPECT_EQ(std::memcmp(out.pixel(1, 0), second, 4), 0);

    // 1-bit: the highest bit is the leftmost pixel.
    Bytes rows1 = {0b10100000, 0, 0, 0};
    Bytes file1 = makeFile(3, 1, 1, rows1, 2);
    const std::uint8_t pal1[8] = {0, 0, 0, 0, 255, 255, 255, 0};
    std::memcpy(&file1[54], pal1, 8);
    ASSERT_TRUE(readBmp(file1, out, error)) << error;
    EXPECT_EQ(out.pixel(0, 0)[0], 255);
    EXPECT_EQ(out.pixel(1, 0)[0], 0);
    EXPECT_EQ(out.pixel(2, 0)[0], 255);
}

TEST(Bmp, MalformedFilesAreRefusedWithAReason) {
    const Bytes good = makeFile(2, 2, 24, Bytes(16, 0x7F));
    struct Case {
        const char* what;
        Bytes bytes;
    };
    auto patched = [&](std::size_t at, std::uint32_t v, bool wide = true) {
        Bytes b = good;
        wide ? put32(b, at, v) : put16(b, at, v);
        return b;
    };
    Bytes badPalette = makeFile(2, 1, 8, {5, 0, 0, 0}, 2);  // index 5 of a 2-entry palette
    Bytes hugePalette = makeFile(2, 1, 8, {0, 0, 0, 0}, 300);
    Bytes badMasks = makeFile(1, 1, 32, {0, 0, 0, 0}, 0, 3);
    badMasks.insert(badMasks.begin() + 54, 12, 0);
    put32(badMasks, 10, 66);
    put32(badMasks, 54, 0x00F0F000);  // red mask with a gap in it
    const std::vector<Case> cases = {
        {"empty", {}},
        {"signature only", {'B', 'M'}},
        {"wrong signature",
         [&] {
             Bytes b = good;
             b[0] = 'P';
             return b;
         }()},
        {"pixels cut short", Bytes(good.begin(), good.end() - 1)},
        {"pixel data past the end", patched(10, 1u << 30)},
        {"odd header size", patched(14, 20)},
        {"zero width", patched(18, 0)},
        {"negative width", patched(18, static_cast<std::uint32_t>(-2))},
        {"zero height", patched(22, 0)},
        {"absurd width", patched(18, 1u << 30)},
        {"absurd negative height", patched(22, 0x80000000u)},
        {"two planes", patched(26, 2, false)},
        {"bit depth 7", patched(28, 7, false)},
        {"run-length compressed", patched(30, 1)},
        {"palette index out of range", badPalette},
        {"palette bigger than 8 bits allow", hugePalette},
        {"non-contiguous mask", badMasks},
    };
    for (const Case& c : cases) {
        Bitmap out;
        std::string error;
        EXPECT_FALSE(readBmp(c.bytes, out, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(Bmp, EveryTruncationOfAValidFileIsRefused) {
    const Bytes whole = host::writeBmp(sample());
    for (std::size_t n = 0; n < whole.size(); ++n) {
        Bitmap out;
        std::string error;
        EXPECT_FALSE(readBmp(Bytes(whole.begin(), whole.begin() + n), out, error)) << n;
    }
}

TEST(Bmp, MissingFileIsAnErrorNotACrash) {
    Bitmap out;
    std::string error;
    EXPECT_FALSE(host::readBmpFile("/nonexistent/dir/none.bmp", out, error));
    EXPECT_NE(error.find("/nonexistent/dir/none.bmp"), std::string::npos);
}
