// Building the font atlases: TrueType glyphs rasterised at one size, or the bitmap glyphs
// blown up, packed in shelves into one texture.
#include "host/render/font/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "host/core/Log.h"
#include "host/core/Resources.h"
#include "host/render/font/BitmapGlyphs.h"
#include "host/render/font/Raster.h"
#include "host/render/font/TrueType.h"

namespace host::font {

namespace {

constexpr int kAtlasWidth = 1024;
constexpr float kEmPixels = 48;  // TrueType glyphs are drawn at this size and scaled
constexpr int kPadding = 4;      // blank pixels around each glyph, so smaller mips stay clean
constexpr int kBitmapScale = 4;  // atlas pixels per bitmap font pixel
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// One glyph's coverage before packing.
struct Cell {
    char32_t c;
    Glyph g;
    int w = 0, h = 0;
    std::vector<std::uint8_t> alpha;
    int x = 0, y = 0;  // in the atlas
};

bool readFile(const std::string& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

const std::vector<char32_t>& atlasCharacters() {
    static const std::vector<char32_t> chars = [] {
        std::vector<char32_t> v;
        for (char32_t c = 0x20; c < 0x7F; ++c) v.push_back(c);
        for (char32_t c = 0xA0; c <= 0xFF; ++c) v.push_back(c);
        for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC})
            v.push_back(c);
        return v;
    }();
    return chars;
}

// Packs cells into shelves and makes the atlas texture.
class AtlasBuilder {
  public:
    static void finish(Font& f, std::vector<Cell>& cells) {
        std::vector<Cell*> order;
        for (Cell& c : cells) order.push_back(&c);
        std::stable_sort(order.begin(), order.end(),
                         [](const Cell* a, const Cell* b) { return a->h > b->h; });
        int x = 0, y = 0, shelf = 0;
        for (Cell* c : order) {
            const int w = c->w + 2 * kPadding, h = c->h + 2 * kPadding;
            if (x + w > kAtlasWidth) x = 0, y += shelf, shelf = 0;
            c->x = x + kPadding, c->y = y + kPadding;
            x += w, shelf = std::max(shelf, h);
        }
        const int height = std::max(4, (y + shelf + 3) / 4 * 4);
        auto tex = std::make_shared<Texture>();
        tex->name = "<font " + f.name_ + ">";
        tex->width = kAtlasWidth;
        tex->height = height;
        tex->rgba.assign(std::size_t(kAtlasWidth) * height * 4, 0);
        for (std::size_t i = 0; i < tex->rgba.size(); i += 4)
            tex->rgba[i] = tex->rgba[i + 1] = tex->rgba[i + 2] = 255;
        for (Cell& c : cells) {
            for (int row = 0; row < c.h; ++row)
                for (int col = 0; col < c.w; ++col)
                    tex->rgba[(std::size_t(c.y + row) * kAtlasWidth + c.x + col) * 4 + 3] =
                        c.alpha[std::size_t(row) * c.w + col];
            if (c.g.ink) {
                c.g.u0 = float(c.x) / kAtlasWidth, c.g.u1 = float(c.x + c.w) / kAtlasWidth;
                c.g.v0 = float(c.y) / float(height), c.g.v1 = float(c.y + c.h) / float(height);
            }
            f.glyphs_.emplace_back(c.c, c.g);
        }
        std::sort(f.glyphs_.begin(), f.glyphs_.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        f.atlas_ = tex;
        auto q = std::lower_bound(f.glyphs_.begin(), f.glyphs_.end(), U'?',
                                  [](const auto& e, char32_t c) { return e.first < c; });
        f.fallback_ = q != f.glyphs_.end() && q->first == U'?' ? &q->second : &f.glyphs_[0].second;
    }
};

std::unique_ptr<Font> Font::fromTrueType(std::vector<std::uint8_t> bytes, std::string name,
                                         std::string& error) {
    TrueType tt;
    if (!tt.load(std::move(bytes), error)) return nullptr;
    auto f = std::make_unique<Font>();
    f->name_ = std::move(name);
    const float em = float(tt.unitsPerEm());
    f->ascent_ = float(tt.ascender()) / em;
    f->descent_ = float(tt.descender()) / em;
    f->lineGap_ = float(tt.lineGap()) / em;
    const float scale = kEmPixels / em;

    std::vector<Cell> cells;
    std::vector<Segment> outline;
    std::vector<float> scratch;
    for (char32_t c : atlasCharacters()) {
        const int gi = tt.glyphIndex(c);
        if (gi == 0 && c != U'?') continue;  // not in the font: drawn as '?'
        Cell cell;
        cell.c = c;
        cell.g.advance = float(tt.advanceWidth(gi)) / em;
        outline.clear();
        if (!tt.outline(gi, outline, 0.2f / scale)) {
            error = "glyph " + std::to_string(gi) + " is damaged";
            return nullptr;
        }
        if (!outline.empty()) {
            float x0 = outline[0].x0, x1 = x0, y0 = outline[0].y0, y1 = y0;
            for (const Segment& s : outline) {
                x0 = std::min({x0, s.x0, s.x1}), x1 = std::max({x1, s.x0, s.x1});
                y0 = std::min({y0, s.y0, s.y1}), y1 = std::max({y1, s.y0, s.y1});
            }
            // Whole pixels around the ink, so the glyph's box maps onto the atlas exactly.
            const float px0 = std::floor(x0 * scale), px1 = std::ceil(x1 * scale);
            const float py0 = std::floor(y0 * scale), py1 = std::ceil(y1 * scale);
            cell.w = int(px1 - px0), cell.h = int(py1 - py0);
            if (cell.w > 0 && cell.h > 0 && cell.w < 4 * kEmPixels && cell.h < 4 * kEmPixels) {
                cell.alpha.assign(std::size_t(cell.w) * cell.h, 0);
                rasterise(outline, {scale, -px0, py1}, cell.w, cell.h, scratch, cell.alpha.data());
                cell.g.ink = true;
                cell.g.x0 = px0 / kEmPixels, cell.g.x1 = px1 / kEmPixels;
                cell.g.y0 = py0 / kEmPixels, cell.g.y1 = py1 / kEmPixels;
            } else {
                cell.w = cell.h = 0;
            }
        }
        cells.push_back(std::move(cell));
    }
    if (cells.empty()) {
        error = "the font has none of the characters the game uses";
        return nullptr;
    }
    AtlasBuilder::finish(*f, cells);
    return f;
}

std::unique_ptr<Font> Font::bitmap() {
    auto f = std::make_unique<Font>();
    f->name_ = "bitmap";
    f->bitmap_ = true;
    // One font pixel is a tenth of the em: 7 rows of capitals, 2 of descenders, 1 of air.
    constexpr float px = 0.1f;
    f->ascent_ = 8 * px;
    f->descent_ = -2 * px;
    f->lineGap_ = 2 * px;
    std::vector<Cell> cells;
    for (char32_t c = U' '; c <= U'~'; ++c) {
        const char* rows = bitmapGlyph(c);
        Cell cell;
        cell.c = c;
        cell.g.advance = (kBitmapGlyphWidth + 1) * px;
        bool ink = false;
        for (const char* p = rows; *p; ++p) ink |= *p == '#';
        if (ink) {
            cell.w = kBitmapGlyphWidth * kBitmapScale;
            cell.h = kBitmapGlyphRows * kBitmapScale;
            cell.alpha.assign(std::size_t(cell.w) * cell.h, 0);
            int row = 0, col = 0;
            for (const char* p = rows; *p; ++p) {
                if (*p == '|') {
                    ++row, col = 0;
                    continue;
                }
                if (*p == '#' && row < kBitmapGlyphRows && col < kBitmapGlyphWidth)
                    for (int dy = 0; dy < kBitmapScale; ++dy)
                        for (int dx = 0; dx < kBitmapScale; ++dx)
                            cell.alpha[std::size_t(row * kBitmapScale + dy) * cell.w +
                                       col * kBitmapScale + dx] = 255;
                ++col;
            }
            cell.g.ink = true;
            cell.g.x0 = 0.5f * px;
            cell.g.x1 = cell.g.x0 + kBitmapGlyphWidth * px;
            cell.g.y1 = float(kBitmapBaselineRow + 1) * px;
            cell.g.y0 = cell.g.y1 - kBitmapGlyphRows * px;
        }
        cells.push_back(std::move(cell));
    }
    AtlasBuilder::finish(*f, cells);
    return f;
}

const Font& Font::standard() {
    static const std::unique_ptr<Font> font = [] {
        std::vector<std::string> paths;
        if (std::string p = findResource("fonts/DejaVuSans.ttf"); !p.empty()) paths.push_back(p);
        paths.push_back(kSystemFont);
        for (const std::string& path : paths) {
            std::vector<std::uint8_t> bytes;
            if (!readFile(path, bytes)) continue;
            std::string error;
            if (auto f = fromTrueType(std::move(bytes), "DejaVuSans", error)) return f;
            hostLog("render", "font: " + path + ": " + error + "; using the bitmap font");
            return bitmap();
        }
        hostLog("render", std::string("font: no DejaVu Sans (") + kSystemFont +
                              "; scripts/setup.sh installs it); using the bitmap font");
        return bitmap();
    }();
    return *font;
}

const Glyph& Font::glyph(char32_t c) const {
    auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), c,
                               [](const auto& e, char32_t k) { return e.first < k; });
    if (it != glyphs_.end() && it->first == c) return it->second;
    return *fallback_;
}

bool Font::hasGlyph(char32_t c) const {
    auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), c,
                               [](const auto& e, char32_t k) { return e.first < k; });
    return it != glyphs_.end() && it->first == c;
}

}  // namespace host::font
