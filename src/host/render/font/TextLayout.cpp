// Line breaking and glyph placement.
#include "host/render/font/TextLayout.h"

#include <algorithm>

namespace host::font {

// Decodes UTF-8, breaks text into lines and emits one quad for each inked glyph. Breaking works in
// em units and records byte ranges with their widths, so that layout can scale them, size the
// block, place it in the box and walk the ranges again. The line list is a member that each layout
// refills, so its contents last only until the next one. A broken sequence decodes to U+FFFD, and
// the index moves past at least one byte, so loops over the text end.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b = byte(i++);
    if (b < 0x80) return b;
    int extra = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    char32_t c = b & (0x3F >> extra);
    for (; extra > 0; --extra) {
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (byte(i++) & 0x3F);
    }
    return c;
}

// With advances of 0.6 and a wrap of 2, "ab cd" breaks at c, where 1.8 + 0.6 exceeds 2: the first
// line ends at byte 2 with width 1.2. Blanks at a line's end do not count towards its width.
void TextLayout::breakLines(const Font& font, std::string_view text, float wrapEm) {
    lines_.clear();
    Line line;
    float pen = 0;          // em, including blanks so far
    float inked = 0;        // pen after the last non-blank
    std::size_t space = 0;  // a break opportunity: the byte after the last blank run began
    float spaceWidth = -1;  // line width before that blank run; -1: none on this line
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t at = i;
        const char32_t c = nextCodePoint(text, i);
        if (c == U'\n') {
            line.end = at, line.width = inked;
            lines_.push_back(line);
            line = {i, i, 0};
            pen = inked = 0, spaceWidth = -1;
            continue;
        }
        if (c == U'\r') continue;
        const float advance = font.glyph(c).advance;
        const bool blank = c == U' ' || c == U'\t';
        if (blank) {
            if (pen == inked) space = at, spaceWidth = inked;  // a blank run starts
            pen += advance;
            continue;
        }
        // Without an earlier blank on the line there is nowhere to break, so an overlong word
        // stays whole and runs past the limit.
        if (wrapEm > 0 && pen + advance > wrapEm && spaceWidth >= 0) {
            // Wrap at the last blank run: the new line starts after it.
            line.end = space, line.width = spaceWidth;
            lines_.push_back(line);
            std::size_t start = space;
            while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
            line = {start, start, 0};
            // Measure again what already went onto the new line.
            pen = 0;
            for (std::size_t k = start; k < at;) pen += font.glyph(nextCodePoint(text, k)).advance;
            inked = pen, spaceWidth = -1;
        }
        pen += advance;
        inked = pen;
    }
    // The last line is added even when empty, so empty text still has one line.
    line.end = text.size(), line.width = inked;
    lines_.push_back(line);
}

TextBlock TextLayout::layout(const Font& font, std::string_view text, const TextStyle& style,
                             Rect box, std::vector<GlyphQuad>& out) {
    const float size = style.size;
    TextBlock block;
    // Written this way round so that NaN is refused too.
    if (!(size > 0)) return block;
    breakLines(font, text, style.wrapWidth > 0 ? style.wrapWidth / size : 0);
    float widest = 0;
    for (const Line& l : lines_) widest = std::max(widest, l.width);
    const float lineHeight = font.lineHeight() * size;
    block.lines = int(lines_.size());
    block.width = widest * size;
    block.height = lineHeight * (1 + float(block.lines - 1) * style.lineSpacing);

    // The anchor shares out the free space: a block 4 wide in a box of 10 starts 3 in at 0.5. A
    // block larger than its box overflows by the same rule.
    const float left = box.x + (box.width - block.width) * style.anchor.x;
    const float bottom = box.y + (box.height - block.height) * style.anchor.y;
    // Half the line gap goes above the first line.
    float baseline = bottom + block.height - (font.ascent() + font.lineGap() / 2) * size;
    for (const Line& l : lines_) {
        // Alignment works within the block's own width, so the widest line does not move.
        float pen = left + (block.width - l.width * size) * style.align;
        for (std::size_t i = l.begin; i < l.end;) {
            const Glyph& g = font.glyph(nextCodePoint(text, i));
            if (g.ink)
                out.push_back({pen + g.x0 * size, baseline + g.y0 * size, pen + g.x1 * size,
                               baseline + g.y1 * size, g.u0, g.v0, g.u1, g.v1});
            pen += g.advance * size;
        }
        // y points up, so following lines have smaller baselines.
        baseline -= lineHeight * style.lineSpacing;
    }
    return block;
}

}  // namespace host::font
