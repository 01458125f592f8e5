// A reader for TrueType font files (the glyf outline flavour, as DejaVu ships): character to
// glyph lookup (cmap formats 4 and 12), advance widths, vertical metrics and glyph outlines
// (simple and composite), flattened to line segments. Every read is bounds-checked: a damaged
// file fails to load or yields empty glyphs, it never reads outside the bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host::font {

// A straight piece of a glyph's outline in font units, y up.
struct Segment {
    float x0, y0, x1, y1;
};

class TrueType {
  public:
    bool load(std::vector<std::uint8_t> bytes, std::string& error);

    int unitsPerEm() const { return unitsPerEm_; }
    int ascender() const { return ascender_; }
    int descender() const { return descender_; }  // negative: below the baseline
    int lineGap() const { return lineGap_; }
    int glyphCount() const { return numGlyphs_; }

    // 0 (the font's "missing" glyph) when the font has none for the character.
    int glyphIndex(char32_t c) const;
    int advanceWidth(int glyph) const;
    // The outline of `glyph`, curves cut into pieces no further than `tolerance` font units
    // from the curve. Appends to `out`; false (and nothing useful) for a damaged glyph.
    bool outline(int glyph, std::vector<Segment>& out, float tolerance) const;

  private:
    struct Table {
        std::uint32_t offset = 0, length = 0;
    };
    bool findTable(const char* tag, Table& t) const;
    bool glyphRange(int glyph, std::uint32_t& start, std::uint32_t& end) const;
    bool outlineAt(int glyph, const float m[6], int depth, std::vector<Segment>& out,
                   float tolerance) const;
    bool simpleOutline(std::uint32_t at, std::uint32_t end, int contours, const float m[6],
                       std::vector<Segment>& out, float tolerance) const;
    int cmapLookup(char32_t c) const;

    std::uint8_t u8(std::uint32_t at) const { return at < bytes_.size() ? bytes_[at] : 0; }
    std::uint16_t u16(std::uint32_t at) const {
        return static_cast<std::uint16_t>((u8(at) << 8) | u8(at + 1));
    }
    std::int16_t s16(std::uint32_t at) const { return static_cast<std::int16_t>(u16(at)); }
    std::uint32_t u32(std::uint32_t at) const {
        return (std::uint32_t(u16(at)) << 16) | u16(at + 2);
    }
    bool has(std::uint32_t at, std::uint32_t n) const {
        return at <= bytes_.size() && n <= bytes_.size() - at;
    }

    std::vector<std::uint8_t> bytes_;
    Table glyf_, loca_, hmtx_;
    std::uint32_t cmap_ = 0;  // the chosen subtable's offset
    int cmapFormat_ = 0;
    int unitsPerEm_ = 0, ascender_ = 0, descender_ = 0, lineGap_ = 0;
    int numGlyphs_ = 0, numHMetrics_ = 0;
    bool longLoca_ = false;
};

}  // namespace host::font
