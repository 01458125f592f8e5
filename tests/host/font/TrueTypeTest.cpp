// Reading DejaVu Sans with our TrueType reader (skipped where the font is not installed): the
// character map, metrics, closed outlines, composite accents; and damaged files, which must
// fail or draw nothing, never read outside the bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <random>

#include "host/render/font/Font.h"
#include "host/render/font/TrueType.h"

using namespace host::font;

namespace {

const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::vector<std::uint8_t> readDejaVu() {
    std::ifstream in(kDejaVu, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Signed area enclosed by the segments (positive counter-clockwise).
double area(const std::vector<Segment>& s) {
    double a = 0;
    for (const Segment& e : s) a += double(e.x0) * e.y1 - double(e.x1) * e.y0;
    return a / 2;
}

class DejaVu : public ::testing::Test {
  protected:
    void SetUp() override {
        bytes = readDejaVu();
        if (bytes.empty()) GTEST_SKIP() << kDejaVu << " is not installed (scripts/setup.sh)";
        std::string error;
        ASSERT_TRUE(font.load(bytes, error)) << error;
    }
    std::vector<std::uint8_t> bytes;
    TrueType font;
};

TEST_F(DejaVu, MapsCharactersAndReadsMetrics) {
    EXPECT_EQ(font.unitsPerEm(), 2048);
    EXPECT_GT(font.ascender(), 0);
    EXPECT_LT(font.descender(), 0);
    for (char32_t c : {U'A', U'z', U'0', U'?', U'\u00e9', U'\u20ac'})
        EXPECT_NE(font.glyphIndex(c), 0) << std::hex << std::uint32_t(c);
    EXPECT_EQ(font.glyphIndex(0x10FFFF), 0);
    EXPECT_LT(font.advanceWidth(font.glyphIndex(U'i')), font.advanceWidth(font.glyphIndex(U'M')));
    EXPECT_EQ(font.advanceWidth(-1), 0);
    EXPECT_EQ(font.advanceWidth(font.glyphCount()), 0);
}

TEST_F(DejaVu, OutlinesCloseAndHoldTheirCounters) {
    std::vector<Segment> space, o, bar, e, eAcute;
    ASSERT_TRUE(font.outline(font.glyphIndex(U' '), space, 1));
    EXPECT_TRUE(space.empty());
    ASSERT_TRUE(font.outline(font.glyphIndex(U'O'), o, 1));
    ASSERT_TRUE(font.outline(font.glyphIndex(U'l'), bar, 1));
    // The O's counter is cut out: less ink than its box, but some; outer and inner wind
    // opposite ways, so the signed area is the ring's.
    const double ring = std::fabs(area(o)), stem = std::fabs(area(bar));
    EXPECT_GT(ring, 0.15 * 2048 * 2048 * 0.5);
    EXPECT_LT(ring, 0.75 * 2048 * 1500);
    EXPECT_GT(stem, 0);
    // Every segment starts where one ends: the outline is closed.
    for (const Segment& s : o) {
        bool joined = false;
        for (const Segment& t : o) joined |= t.x1 == s.x0 && t.y1 == s.y0;
        EXPECT_TRUE(joined);
    }
    // é is a composite of e and an accent placed above it.
    ASSERT_TRUE(font.outline(font.glyphIndex(U'e'), e, 1));
    ASSERT_TRUE(font.outline(font.glyphIndex(U'\u00e9'), eAcute, 1));
    EXPECT_GT(eAcute.size(), e.size());
    float top = -1e9f, eTop = -1e9f;
    for (const Segment& s : eAcute) top = std::max(top, s.y0);
    for (const Segment& s : e) eTop = std::max(eTop, s.y0);
    EXPECT_GT(top, eTop + 200);
}

TEST_F(DejaVu, DamagedFilesFailOrDrawNothingButNeverCrash) {
    std::string error;
    for (std::size_t n : {std::size_t(0), std::size_t(11), std::size_t(300), bytes.size() / 2}) {
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(n));
        TrueType t;
        if (t.load(cut, error)) {
            std::vector<Segment> out;
            for (char32_t c : atlasCharacters()) t.outline(t.glyphIndex(c), out, 1);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
    std::mt19937 rng(11);
    for (int round = 0; round < 40; ++round) {
        std::vector<std::uint8_t> bad = bytes;
        for (int k = 0; k < 64; ++k) bad[rng() % bad.size()] = std::uint8_t(rng());
        TrueType t;
        if (!t.load(bad, error)) continue;
        std::vector<Segment> out;
        for (char32_t c : atlasCharacters()) {
            out.clear();
            t.outline(t.glyphIndex(c), out, 1);
        }
    }
    // Garbage through the whole atlas builder: a font, or a reason, and the fallback stands.
    std::vector<std::uint8_t> noise(4096);
    for (auto& b : noise) b = std::uint8_t(rng());
    noise[0] = 0, noise[1] = 1, noise[2] = 0, noise[3] = 0;
    EXPECT_EQ(Font::fromTrueType(noise, "noise", error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST_F(DejaVu, AtlasHoldsEveryCharacterTheGameUses) {
    std::string error;
    auto f = Font::fromTrueType(bytes, "DejaVuSans", error);
    ASSERT_NE(f, nullptr) << error;
    for (char32_t c : atlasCharacters()) EXPECT_TRUE(f->hasGlyph(c)) << std::uint32_t(c);
    // The W's box in the atlas holds ink.
    const Glyph& w = f->glyph(U'W');
    ASSERT_TRUE(w.ink);
    const host::Texture& t = *f->atlas();
    int ink = 0;
    for (int y = int(w.v0 * t.height); y < int(w.v1 * t.height); ++y)
        for (int x = int(w.u0 * t.width); x < int(w.u1 * t.width); ++x)
            ink += t.rgba[(std::size_t(y) * t.width + x) * 4 + 3] > 128;
    EXPECT_GT(ink, 200);
    EXPECT_NEAR(f->lineHeight(), 1.164, 0.01);
}

}  // namespace
