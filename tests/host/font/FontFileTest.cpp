// Font files through FreeType (DejaVu Sans; skipped where it is not installed): metrics,
// advances and glyph boxes in the atlas, and damaged files, which give a reason and no font,
// never a crash.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "host/render/font/Font.h"

using namespace host::font;

namespace {

const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::vector<std::uint8_t> readDejaVu() {
    std::ifstream in(kDejaVu, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Ink pixels (alpha over half) inside a glyph's box in the atlas.
int inkIn(const Font& f, const Glyph& g) {
    const host::Texture& t = *f.atlas();
    int ink = 0;
    for (int y = int(g.v0 * t.height); y < int(g.v1 * t.height); ++y)
        for (int x = int(g.u0 * t.width); x < int(g.u1 * t.width); ++x)
            ink += t.rgba[(std::size_t(y) * t.width + x) * 4 + 3] > 128;
    return ink;
}

class DejaVu : public ::testing::Test {
  protected:
    void SetUp() override {
        bytes = readDejaVu();
        if (bytes.empty()) GTEST_SKIP() << kDejaVu << " is not installed (scripts/setup.sh)";
        std::string error;
        font = Font::fromTrueType(bytes, "DejaVuSans", error);
        ASSERT_NE(font, nullptr) << error;
    }
    std::vector<std::uint8_t> bytes;
    std::unique_ptr<Font> font;
};

TEST_F(DejaVu, AtlasHoldsEveryCharacterTheGameUses) {
    for (char32_t c : atlasCharacters()) EXPECT_TRUE(font->hasGlyph(c)) << std::uint32_t(c);
    EXPECT_FALSE(font->isBitmap());
    const Glyph& w = font->glyph(U'W');
    ASSERT_TRUE(w.ink);
    EXPECT_GT(inkIn(*font, w), 200);
    // The font's own line spacing: ascent, descent and gap over the em.
    EXPECT_NEAR(font->ascent(), 0.928, 0.01);
    EXPECT_NEAR(font->descent(), -0.236, 0.01);
    EXPECT_NEAR(font->lineHeight(), 1.164, 0.01);
    // A character the font lacks draws as '?'.
    EXPECT_FALSE(font->hasGlyph(U'\U0001F600'));
    EXPECT_EQ(&font->glyph(U'\U0001F600'), &font->glyph(U'?'));
}

TEST_F(DejaVu, GlyphsKeepTheirWidthsAndPlaces) {
    const Glyph &i = font->glyph(U'i'), &m = font->glyph(U'M'), &space = font->glyph(U' ');
    EXPECT_LT(i.advance, m.advance);
    EXPECT_NEAR(m.advance, 1767.0 / 2048, 1e-4);  // the font's own advance, unhinted
    EXPECT_FALSE(space.ink);
    EXPECT_GT(space.advance, 0);
    // Capitals sit on the baseline and reach about the cap height; descenders go below it.
    EXPECT_NEAR(m.y0, 0, 1.0 / 48);
    EXPECT_NEAR(m.y1, 0.73, 0.03);
    EXPECT_LT(font->glyph(U'g').y0, -0.15f);
    // The accent of é stands above the e.
    const Glyph &e = font->glyph(U'e'), &eAcute = font->glyph(U'\u00e9');
    EXPECT_GT(eAcute.y1, e.y1 + 0.1f);
    EXPECT_NEAR(eAcute.y0, e.y0, 1.0 / 48);
    // Each glyph's box in the atlas is as large as its box in em units at 48 pixels an em.
    const host::Texture& t = *font->atlas();
    EXPECT_NEAR((m.u1 - m.u0) * t.width, (m.x1 - m.x0) * 48, 1e-3);
    EXPECT_NEAR((m.v1 - m.v0) * t.height, (m.y1 - m.y0) * 48, 1e-3);
}

TEST_F(DejaVu, DamagedFilesGiveAReasonAndNoFont) {
    std::string error;
    for (std::size_t n : {std::size_t(0), std::size_t(11), std::size_t(300), bytes.size() / 2}) {
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(n));
        error.clear();
        if (!Font::fromTrueType(cut, "cut", error)) {
            EXPECT_FALSE(error.empty()) << n;
        }
    }
    // Scattered damage: a font (if FreeType can still draw every glyph) or a reason.
    std::mt19937 rng(11);
    for (int round = 0; round < 20; ++round) {
        std::vector<std::uint8_t> bad = bytes;
        for (int k = 0; k < 64; ++k) bad[rng() % bad.size()] = std::uint8_t(rng());
        error.clear();
        if (!Font::fromTrueType(bad, "bad", error)) {
            EXPECT_FALSE(error.empty()) << round;
        }
    }
    std::vector<std::uint8_t> noise(4096);
    for (auto& b : noise) b = std::uint8_t(rng());
    noise[0] = 0, noise[1] = 1, noise[2] = 0, noise[3] = 0;  // a TrueType file's first bytes
    EXPECT_EQ(Font::fromTrueType(noise, "noise", error), nullptr);
    EXPECT_NE(error.find("not a font file"), std::string::npos) << error;
}

}  // namespace
