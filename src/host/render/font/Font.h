// The font text is drawn with: glyph metrics and an atlas texture (white, coverage in alpha).
// The game's font is DejaVu Sans, read and drawn by FreeType; when no such file can be read it
// is the bitmap font of BitmapGlyphs.h.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/render/Texture.h"

namespace host::font {

struct Glyph {
    float advance = 0;                     // em units
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // ink box from the pen on the baseline, em, y up
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // the ink box in the atlas (v = 0 at the top)
    bool ink = false;                      // false for blanks such as the space
};

class Font {
  public:
    // DejaVu Sans from the asset roots (fonts/DejaVuSans.ttf) or the system's fonts, else the
    // bitmap font; made on first use and kept for the life of the process. A font file that is
    // there but cannot be read is reported once, with its path.
    static const Font& standard();
    // A TrueType or OpenType font file in memory; null with a reason for anything else.
    static std::unique_ptr<Font> fromTrueType(std::vector<std::uint8_t> bytes, std::string name,
                                              std::string& error);
    static std::unique_ptr<Font> bitmap();

    const std::string& name() const { return name_; }
    bool isBitmap() const { return bitmap_; }
    // The glyph of `c`, or of '?' when the font has none.
    const Glyph& glyph(char32_t c) const;
    bool hasGlyph(char32_t c) const;
    float ascent() const { return ascent_; }    // em units above the baseline
    float descent() const { return descent_; }  // em units, negative: below it
    float lineGap() const { return lineGap_; }
    // Baseline to baseline, em units.
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    const TextureRef& atlas() const { return atlas_; }

  private:
    std::string name_;
    bool bitmap_ = false;
    float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0;
    std::vector<std::pair<char32_t, Glyph>> glyphs_;  // sorted by character
    const Glyph* fallback_ = nullptr;
    TextureRef atlas_;

    friend class AtlasBuilder;
};

// The characters the atlas holds: printable ASCII, Latin-1 and common punctuation.
const std::vector<char32_t>& atlasCharacters();

}  // namespace host::font
