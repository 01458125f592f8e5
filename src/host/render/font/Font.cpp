// Building the font atlases: a font file's glyphs drawn by FreeType at one size, or the bitmap
// glyphs blown up, packed in shelves into one texture.
#include "host/render/font/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "host/core/Log.h"
#include "host/core/Resources.h"
#include "host/render/font/BitmapGlyphs.h"

namespace host::font {

namespace {

// Builds a font as a sorted table of glyph metrics plus one atlas texture. Both sources, a font
// file or the built-in bitmap rows, produce the same list of cells with coverage and em-based
// boxes; the builder then packs the cells, fills in the texture coordinates and sets the fallback
// glyph. The shared font is chosen once, trying the asset file, then the system file, then the
// bitmap rows. Lookups are binary searches, so they rely on the builder having sorted the table.
constexpr int kAtlasWidth = 1024;
constexpr int kEmPixels = 48;    // glyphs are drawn at this size and scaled
constexpr int kPadding = 4;      // blank pixels around each glyph, so smaller mips stay clean
constexpr int kBitmapScale = 4;  // atlas pixels per bitmap font pixel
constexpr const char* kAssetFont = "fonts/DejaVuSans.ttf";
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// 32 MiB, checked before the buffer for the file is allocated.
constexpr std::uintmax_t kMaxFontFileBytes = 32u << 20;

// One glyph's coverage before packing.
struct Cell {
    char32_t c;
    Glyph g;
    // Both stay zero for a glyph without ink; otherwise alpha holds w * h bytes, top row first and
    // without gaps between rows.
    int w = 0, h = 0;
    std::vector<std::uint8_t> alpha;
    int x = 0, y = 0;  // in the atlas
};

// A FreeType instance of its own for each font made: nothing of it is kept once the atlas is.
struct FreeTypeFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FreeTypeFace() = default;
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;
    ~FreeTypeFace() {
        // The face belongs to the library, so it has to go first. The null checks cover a setup
        // that stopped halfway.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

// FreeType's own texts for its error codes, which builds without error strings do not keep.
std::string freeTypeError(FT_Error e) {
#undef FTERRORS_H_
// The error header is included a second time with these macros, so that each of its entries
// expands to a row of the table below. Undefining its include guard is what lets it expand again.
#define FT_ERRORDEF(code, value, text) {value, text},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST }
    static const struct {
        int code;
        const char* text;
    } texts[] =
#include FT_ERRORS_H
        ;
    for (const auto& t : texts)
        if (t.code == e) return t.text;
    // A code that is not in the table is still reported by its number.
    return "FreeType error " + std::to_string(e);
}

// Missing is kept apart from failed because the caller passes over a missing file silently but
// logs a failed one.
enum class FileRead { ok, missing, failed };

// The error text is set only when the result is failed. The type check comes before opening, so a
// directory or a pipe is never read.
FileRead readFontFile(const std::string& path, std::vector<std::uint8_t>& out, std::string& error) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) return FileRead::missing;
    if (!std::filesystem::is_regular_file(status))
        return error = "not a regular file", FileRead::failed;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFontFileBytes)
        return error = "larger than a font file may be", FileRead::failed;
    std::ifstream in(path, std::ios::binary);
    out.resize(std::size_t(size));
    if (!in || !in.read(reinterpret_cast<char*>(out.data()), std::streamsize(out.size())))
        return error = "cannot read the file", FileRead::failed;
    return FileRead::ok;
}

}  // namespace

const std::vector<char32_t>& atlasCharacters() {
    // 95 ASCII characters, 96 from Latin-1 and 11 others, 202 in all. The control codes 0x7F to
    // 0x9F between the first two ranges are left out.
    static const std::vector<char32_t> chars = [] {
        std::vector<char32_t> v;
        for (char32_t c = 0x20; c < 0x7F; ++c) v.push_back(c);
        for (char32_t c = 0xA0; c <= 0xFF; ++c) v.push_back(c);
        for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC,
                           0x2605, 0x2606})  // ... and the filled and hollow stars of a rating
            v.push_back(c);
        return v;
    }();
    return chars;
}

// Packs cells into shelves and makes the atlas texture.
class AtlasBuilder {
  public:
    static void finish(Font& f, std::vector<Cell>& cells) {
        // Pointers are sorted instead of the cells, so the caller's vector keeps its order; it
        // must not grow while they are in use.
        std::vector<Cell*> order;
        for (Cell& c : cells) order.push_back(&c);
        // Tallest first, so that cells of similar height share a shelf and little space is lost
        // above the short ones. The stable sort keeps equal heights in character order, which
        // makes the atlas the same on each run.
        std::stable_sort(order.begin(), order.end(),
                         [](const Cell* a, const Cell* b) { return a->h > b->h; });
        int x = 0, y = 0, shelf = 0;
        for (Cell* c : order) {
            const int w = c->w + 2 * kPadding, h = c->h + 2 * kPadding;
            // A cell that does not fit starts a new shelf below the tallest cell of the current
            // one. A bitmap glyph takes 20 + 8 = 28 pixels, so 36 fit in a row (1008) and the 37th
            // would reach 1036 and wraps.
            if (x + w > kAtlasWidth) x = 0, y += shelf, shelf = 0;
            c->x = x + kPadding, c->y = y + kPadding;
            x += w, shelf = std::max(shelf, h);
        }
        // Rounded up to a multiple of four, and at least four: 130 used rows become 132.
        const int height = std::max(4, (y + shelf + 3) / 4 * 4);
        auto tex = std::make_shared<Texture>();
        tex->name = "<font " + f.name_ + ">";
        tex->width = kAtlasWidth;
        tex->height = height;
        // Colour is white even where alpha is zero, so filtering at a glyph's edge blends only the
        // coverage and does not darken the text.
        tex->rgba.assign(std::size_t(kAtlasWidth) * height * 4, 0);
        for (std::size_t i = 0; i < tex->rgba.size(); i += 4)
            tex->rgba[i] = tex->rgba[i + 1] = tex->rgba[i + 2] = 255;
        for (Cell& c : cells) {
            for (int row = 0; row < c.h; ++row)
                for (int col = 0; col < c.w; ++col)
                    tex->rgba[(std::size_t(c.y + row) * kAtlasWidth + c.x + col) * 4 + 3] =
                        c.alpha[std::size_t(row) * c.w + col];
            if (c.g.ink) {
                // The coordinates enclose the ink without its padding: a 20 pixel wide cell at x =
                // 4 runs from 4/1024 to 24/1024. They need the final height, so they cannot be set
                // while packing.
                c.g.u0 = float(c.x) / kAtlasWidth, c.g.u1 = float(c.x + c.w) / kAtlasWidth;
                c.g.v0 = float(c.y) / float(height), c.g.v1 = float(c.y + c.h) / float(height);
            }
            f.glyphs_.emplace_back(c.c, c.g);
        }
        // The lookups search this table by halves and need it in character order.
        std::sort(f.glyphs_.begin(), f.glyphs_.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        f.atlas_ = tex;
        // Taken only after the sort, because the fallback points into the table; adding or moving
        // entries later would leave it dangling. Without a '?' the first glyph stands in, so the
        // table must not be empty.
        auto q = std::lower_bound(f.glyphs_.begin(), f.glyphs_.end(), U'?',
                                  [](const auto& e, char32_t c) { return e.first < c; });
        f.fallback_ = q != f.glyphs_.end() && q->first == U'?' ? &q->second : &f.glyphs_[0].second;
    }
};

// FreeType reads from the caller's bytes without copying them. They are a by-value parameter and
// so outlive the local face that refers to them.
std::unique_ptr<Font> Font::fromTrueType(std::vector<std::uint8_t> bytes, std::string name,
                                         std::string& error) {
    // Checked here as well, since bytes can arrive without having passed through the file reader.
    if (bytes.size() > kMaxFontFileBytes) return error = "larger than a font file may be", nullptr;
    FreeTypeFace ft;
    if (const FT_Error e = FT_Init_FreeType(&ft.library))
        return error = "FreeType does not start (" + freeTypeError(e) + ")", nullptr;
    if (const FT_Error e =
            FT_New_Memory_Face(ft.library, bytes.data(), FT_Long(bytes.size()), 0, &ft.face))
        return error = "not a font file (" + freeTypeError(e) + ")", nullptr;
    FT_Face face = ft.face;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0)
        return error = "not an outline font", nullptr;
    // A width of zero means the same as the height.
    if (const FT_Error e = FT_Set_Pixel_Sizes(face, 0, FT_UInt(kEmPixels)))
        return error = "cannot be drawn at " + std::to_string(kEmPixels) + " pixels (" +
                       freeTypeError(e) + ")",
               nullptr;
    auto f = std::make_unique<Font>();
    f->name_ = std::move(name);
    // Face metrics are in font units; dividing by the units per em makes them independent of the
    // drawing size.
    const float em = float(face->units_per_EM);
    f->ascent_ = float(face->ascender) / em;
    f->descent_ = float(face->descender) / em;
    // The descender is negative, so this is the face's line height less ascent and descent, and
    // lineHeight() adds up to exactly height / em.
    f->lineGap_ = float(face->height - face->ascender + face->descender) / em;

    std::vector<Cell> cells;
    for (char32_t c : atlasCharacters()) {
        const FT_UInt gi = FT_Get_Char_Index(face, FT_ULong(c));
        // '?' is kept even when the font lacks it, drawn as the font's own missing-glyph shape, so
        // that there is something to fall back on.
        if (gi == 0 && c != U'?') continue;  // not in the font: drawn as '?'
        // Unhinted, so that glyphs keep the outline's shapes and widths when the atlas is scaled.
        FT_Fixed advance = 0;
        // Asked for unscaled, so the advance comes in font units and is not rounded to whole
        // pixels at 48 pixels per em.
        FT_Error e = FT_Get_Advance(face, gi, FT_LOAD_NO_SCALE, &advance);
        if (!e) e = FT_Load_Glyph(face, gi, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
        if (!e) e = FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
        if (e)
            return error = "glyph " + std::to_string(gi) + " is damaged (" + freeTypeError(e) + ")",
                   nullptr;
        Cell cell;
        cell.c = c;
        cell.g.advance = float(advance) / em;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& b = slot->bitmap;
        const int w = int(b.width), h = int(b.rows);
        // A glyph of 192 pixels or more on a side, or in another pixel format, is stored as a
        // blank with its advance. The limit also ensures that a padded cell fits the atlas width.
        if (w > 0 && h > 0 && w < 4 * kEmPixels && h < 4 * kEmPixels &&
            b.pixel_mode == FT_PIXEL_MODE_GRAY && b.pitch >= w) {
            cell.w = w, cell.h = h;
            cell.alpha.resize(std::size_t(w) * h);
            // Copied row by row because the pitch may exceed the width; the cell has no such gap.
            for (int row = 0; row < h; ++row)
                std::copy_n(b.buffer + std::ptrdiff_t(row) * b.pitch, w,
                            cell.alpha.begin() + std::ptrdiff_t(row) * w);
            // Whole pixels around the ink, so the glyph's box maps onto the atlas exactly.
            cell.g.ink = true;
            // The bitmap's left and top are pixel offsets from the pen on the baseline. A top of
            // 36 and 48 rows give y1 = 0.75 and y0 = -12/48 = -0.25.
            cell.g.x0 = float(slot->bitmap_left) / kEmPixels;
            cell.g.x1 = float(slot->bitmap_left + w) / kEmPixels;
            cell.g.y1 = float(slot->bitmap_top) / kEmPixels;
            cell.g.y0 = float(slot->bitmap_top - h) / kEmPixels;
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
    // These give a line height of 0.8 + 0.2 + 0.2 = 1.2 em.
    f->ascent_ = 8 * px;
    f->descent_ = -2 * px;
    f->lineGap_ = 2 * px;
    std::vector<Cell> cells;
    for (char32_t c = U' '; c <= U'~'; ++c) {
        const char* rows = bitmapGlyph(c);
        Cell cell;
        cell.c = c;
        // Five columns and one of spacing: each character advances 0.6 em.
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
                // Ink outside the 5 x 9 cell is dropped, which keeps the writes inside alpha. A
                // mark at row 1, column 2 fills rows 4 to 7 and columns 8 to 11 of the 20 wide
                // cell.
                if (*p == '#' && row < kBitmapGlyphRows && col < kBitmapGlyphWidth)
                    for (int dy = 0; dy < kBitmapScale; ++dy)
                        for (int dx = 0; dx < kBitmapScale; ++dx)
                            cell.alpha[std::size_t(row * kBitmapScale + dy) * cell.w +
                                       col * kBitmapScale + dx] = 255;
                ++col;
            }
            cell.g.ink = true;
            // Half a font pixel on the left centres the five columns in the advance: 0.05 to 0.55
            // of 0.6. Vertically the box runs from -0.2 to 0.7.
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
    // The initializer runs once, even with several threads calling, so the files are tried and
    // problems logged a single time.
    static const std::unique_ptr<Font> font = [] {
        std::vector<std::string> paths;
        if (std::string p = findResource(kAssetFont); !p.empty()) paths.push_back(p);
        paths.push_back(kSystemFont);
        // Each file that is there but cannot be used is reported with its path; a missing one
        // is only named if no font can be had at all.
        for (const std::string& path : paths) {
            std::vector<std::uint8_t> bytes;
            std::string error;
            const FileRead read = readFontFile(path, bytes, error);
            if (read == FileRead::missing) continue;
            // A null result leaves its reason in the error text and falls through to the log line,
            // after which the next path is tried.
            if (read == FileRead::ok)
                if (auto f = fromTrueType(std::move(bytes), "DejaVuSans", error)) return f;
            hostLog("render", "font: " + path + ": " + error + "; not used");
        }
        hostLog("render", std::string("font: no DejaVu Sans that can be read (") + kAssetFont +
                              " under the asset folders, " + kSystemFont +
                              "; scripts/setup.sh installs it); using the bitmap font");
        return bitmap();
    }();
    return *font;
}

// The reference points into the font and is valid as long as the font is.
const Glyph& Font::glyph(char32_t c) const {
    auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), c,
                               [](const auto& e, char32_t k) { return e.first < k; });
    if (it != glyphs_.end() && it->first == c) return it->second;
    return *fallback_;
}

// Tells a real glyph from the fallback, which glyph() does not reveal.
bool Font::hasGlyph(char32_t c) const {
    auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), c,
                               [](const auto& e, char32_t k) { return e.first < k; });
    return it != glyphs_.end() && it->first == c;
}

}  // namespace host::font
