// Lays text out in glyph quads: lines broken at "\n" and, with a wrap width, between words;
// each line aligned within the block and the block placed in a box by an anchor. Units are
// the caller's (canvas units for UI texts, world units for 3D text), y up.
#pragma once

#include <string_view>
#include <vector>

#include "host/core/Math.h"
#include "host/render/font/Font.h"

namespace host::font {

struct GlyphQuad {
    float x0, y0, x1, y1;  // bottom-left and top-right
    float u0, v0, u1, v1;  // atlas coordinates at (x0, y1) and (x1, y0)
};

struct TextStyle {
    float size = 14;        // the em
    float lineSpacing = 1;  // times the font's line height between baselines
    Vector2 anchor{0, 1};   // where the block sits in the box: (0, 0) bottom-left, (1, 1) top-right
    float align = 0;        // lines within the block: 0 left, 0.5 centred, 1 right
    float wrapWidth = 0;    // 0: lines break only at "\n"
};

struct TextBlock {
    float width = 0, height = 0;
    int lines = 0;
};

class TextLayout {
  public:
    // Appends a quad for every inked glyph. The block is as tall as its first line plus the
    // spacing to each further one; a zero-size box places the block's anchor at the point.
    TextBlock layout(const Font& font, std::string_view text, const TextStyle& style, Rect box,
                     std::vector<GlyphQuad>& out);

  private:
    struct Line {
        std::size_t begin = 0, end = 0;  // bytes
        float width = 0;                 // em units, without trailing blanks
    };
    void breakLines(const Font& font, std::string_view text, float wrapEm);
    std::vector<Line> lines_;
};

// Reads the code point at text[i] and moves i past it; malformed bytes read as U+FFFD.
char32_t nextCodePoint(std::string_view text, std::size_t& i);

}  // namespace host::font
