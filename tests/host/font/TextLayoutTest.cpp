// Text layout with the bitmap font (fixed advances): line breaks, wrapping, alignment in the
// block and the block in its box, the 3D text anchor, and awkward input.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/render/font/Font.h"
#include "host/render/font/TextLayout.h"

using namespace host;
using namespace host::font;

namespace {

class Layout : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { font = Font::bitmap().release(); }
    static void TearDownTestSuite() { delete font; }
    TextBlock run(std::string_view text, TextStyle style, Rect box) {
        quads.clear();
        return layout.layout(*font, text, style, box, quads);
    }
    static inline Font* font = nullptr;
    TextLayout layout;
    std::vector<GlyphQuad> quads;
};

TEST_F(Layout, LinesBreakAtNewlinesAndStackDownwards) {
    TextStyle s;
    s.size = 10;
    const TextBlock b = run("AB\nC\n\nDEF", s, {0, 0, 0, 0});
    EXPECT_EQ(b.lines, 4);
    EXPECT_EQ(quads.size(), 6u);
    EXPECT_FLOAT_EQ(b.width, 3 * 0.6f * 10);  // DEF, 0.6 em a character
    EXPECT_FLOAT_EQ(b.height, font->lineHeight() * 10 * 4);
    // The C is one line below the A, the D three.
    const float line = font->lineHeight() * 10;
    EXPECT_NEAR(quads[0].y0 - quads[2].y0, line, 1e-4f);
    EXPECT_NEAR(quads[0].y0 - quads[3].y0, 3 * line, 1e-4f);
    s.lineSpacing = 2;
    run("A\nB", s, {});
    EXPECT_NEAR(quads[0].y0 - quads[1].y0, 2 * line, 1e-4f);
}

TEST_F(Layout, WrapsBetweenWordsWithinTheWidth) {
    TextStyle s;
    s.size = 10;  // 6 units a character
    s.wrapWidth = 40;
    const TextBlock b = run("one two three", s, {0, 0, 40, 100});
    EXPECT_EQ(b.lines, 3);
    for (const GlyphQuad& q : quads) EXPECT_LE(q.x1, 40.0f);
    EXPECT_EQ(quads.size(), 11u);  // blanks draw nothing
    // "one two" is 42 wide: with a little more room it shares the first line.
    s.wrapWidth = 45;
    EXPECT_EQ(run("one two three", s, {0, 0, 45, 100}).lines, 2);
    // A word longer than the width stays whole on its line.
    s.wrapWidth = 20;
    const TextBlock longWord = run("haulage", s, {0, 0, 20, 100});
    EXPECT_EQ(longWord.lines, 1);
    EXPECT_EQ(quads.size(), 7u);
}

TEST_F(Layout, AlignsLinesAndPlacesTheBlockInItsBox) {
    TextStyle s;
    s.size = 10;
    s.align = 1;
    s.anchor = {1, 0};  // lower right
    run("AAA\nA", s, {0, 0, 100, 100});
    // Right-aligned: both lines end at the same x, at the box's right edge less the bearing.
    const float end0 = quads[2].x1, end1 = quads[3].x1;
    EXPECT_FLOAT_EQ(end0, end1);
    EXPECT_NEAR(end0, 100 - 0.05f * 10, 1e-4f);
    // Lower: the last line's descent sits on the bottom of the box.
    EXPECT_NEAR(quads[3].y0, 0 + font->lineGap() * 10 / 2, 1e-3f);
    // A zero-size box anchors the block's middle at the point.
    s.anchor = {0.5f, 0.5f};
    s.align = 0.5f;
    const TextBlock b = run("AB", s, {});
    EXPECT_NEAR(quads[0].x0, -b.width / 2 + 0.05f * 10, 1e-4f);
    const float top = b.height / 2;
    EXPECT_NEAR(quads[0].y1, top - font->lineGap() * 10 / 2 - (font->ascent() - 0.7f) * 10, 1e-3f);
}

TEST_F(Layout, OddTextNeverBreaksTheLayout) {
    TextStyle s;
    s.size = 10;
    // é (two bytes), a lone continuation byte, a cut-off sequence: one glyph each.
    run("\xc3\xa9x\x80y\xe2\x82", s, {});
    EXPECT_EQ(quads.size(), 5u);
    // The bitmap font has no é: it draws the question mark.
    const Glyph& q = font->glyph(U'?');
    EXPECT_FLOAT_EQ(quads[0].u0, q.u0);
    EXPECT_TRUE(run("", s, {}).lines == 1 && quads.empty());
    s.size = 0;
    EXPECT_EQ(run("abc", s, {}).lines, 0);
    s.size = 10;
    s.wrapWidth = 0.001f;
    EXPECT_EQ(run("a b c", s, {0, 0, 0.001f, 10}).lines, 3);
}

}  // namespace
