// The game's own bitmap font for printable ASCII: 5 x 9 cells (7 rows above the baseline, 2
// below), used when no TrueType font can be read.
#pragma once

namespace host::font {

constexpr int kBitmapGlyphWidth = 5;
constexpr int kBitmapGlyphRows = 9;
constexpr int kBitmapBaselineRow = 6;  // the last row above the baseline

// Rows top to bottom, '#' for ink, separated by '|'; null outside ' '..'~'.
const char* bitmapGlyph(char32_t c);

}  // namespace host::font
