// TrueType tables: directory, head, hhea, maxp, hmtx, loca, cmap and glyf outlines.
#include "host/render/font/TrueType.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace host::font {

namespace {
// Reads a TrueType font held in memory and turns its glyphs into straight line segments. load must
// succeed first: it takes over the bytes, finds the tables, checks their lengths and picks one
// character map, and the const lookups afterwards work from those stored offsets. A character goes
// through glyphIndex to a glyph number, which advanceWidth and outline accept. outline finds the
// glyph's bytes through glyphRange, then either decodes its contours or recurses into the parts of
// a composite, passing a combined matrix down. The two limits here bound that recursion and the
// points one simple glyph may have.
constexpr int kMaxCompositeDepth = 8;
constexpr std::uint32_t kMaxPoints = 20000;
}  // namespace

// Walks the directory, which starts after a 12-byte header and has 16-byte records: tag, checksum,
// offset, length. A table counts as found only if its whole range lies inside the file, so callers
// may rely on offset and length when this returns true.
bool TrueType::findTable(const char* tag, Table& t) const {
    const std::uint32_t count = u16(4);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t rec = 12 + 16 * i;
        if (!has(rec, 16)) return false;
        if (std::memcmp(&bytes_[rec], tag, 4) != 0) continue;
        t.offset = u32(rec + 8);
        t.length = u32(rec + 12);
        return has(t.offset, t.length);
    }
    return false;
}

bool TrueType::load(std::vector<std::uint8_t> bytes, std::string& error) {
    bytes_ = std::move(bytes);
    // The comma expression sets the message first and then returns false; the other failures below
    // use the same form.
    if (!has(0, 12)) return error = "too short for a font file", false;
    const std::uint32_t version = u32(0);
    if (version != 0x00010000 && version != 0x74727565)  // 1.0 or "true"
        return error = "not a TrueType outline font", false;
    // These four are needed only while loading. The glyf, loca and hmtx tables go into members
    // because later glyph queries read them again.
    Table head, hhea, maxp, cmap;
    for (auto [tag, table] : {std::pair{"head", &head},
                              {"hhea", &hhea},
                              {"maxp", &maxp},
                              {"cmap", &cmap},
                              {"glyf", &glyf_},
                              {"loca", &loca_},
                              {"hmtx", &hmtx_}})
        if (!findTable(tag, *table))
            return error = std::string("no valid '") + tag + "' table", false;
    // The minimum lengths cover the fixed offsets read below, such as the two bytes at 50 in head
    // and at 34 in hhea.
    if (head.length < 54 || hhea.length < 36 || maxp.length < 6)
        return error = "a font header table is cut short", false;
    unitsPerEm_ = u16(head.offset + 18);
    longLoca_ = s16(head.offset + 50) != 0;
    ascender_ = s16(hhea.offset + 4);
    descender_ = s16(hhea.offset + 6);
    lineGap_ = s16(hhea.offset + 8);
    numHMetrics_ = u16(hhea.offset + 34);
    numGlyphs_ = u16(maxp.offset + 4);
    if (unitsPerEm_ < 16 || unitsPerEm_ > 16384) return error = "unitsPerEm out of range", false;
    // Each full metric takes 4 bytes. At least one must exist, because advanceWidth falls back to
    // the last one.
    if (numHMetrics_ < 1 || std::uint32_t(numHMetrics_) * 4 > hmtx_.length)
        return error = "hmtx table too short", false;
    // There is one entry more than there are glyphs, since a glyph ends where the next entry
    // starts. Entries take 4 bytes in the long form and 2 in the short one.
    if (loca_.length < std::uint32_t(numGlyphs_ + 1) * (longLoca_ ? 4 : 2))
        return error = "loca table too short", false;

    // Prefer the full Unicode map, then the basic plane one.
    const std::uint32_t subtables = u16(cmap.offset + 2);
    int best = 0;
    for (std::uint32_t i = 0; i < subtables; ++i) {
        const std::uint32_t rec = cmap.offset + 4 + 8 * i;
        if (!has(rec, 8)) break;
        const int platform = u16(rec), encoding = u16(rec + 2);
        const std::uint32_t at = cmap.offset + u32(rec + 4);
        if (!has(at, 8)) continue;
        const int format = u16(at);
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        if (!unicode) continue;
        // Other formats score 0 and can never be chosen, as cmapLookup reads only these two. The
        // strict comparison below keeps the first of equally good maps.
        const int score = format == 12 ? 2 : format == 4 ? 1 : 0;
        if (score > best) {
            best = score;
            cmap_ = at;
            cmapFormat_ = format;
        }
    }
    if (!best) return error = "no Unicode character map (format 4 or 12)", false;
    return true;
}

int TrueType::cmapLookup(char32_t c) const {
    if (cmapFormat_ == 4) {
        if (c > 0xFFFF) return 0;
        // The file stores twice the segment count, which is the byte length of each of the four
        // parallel arrays. That is why the loop steps by 2 and uses i directly as a byte offset.
        const std::uint32_t segX2 = u16(cmap_ + 6);
        // The extra 2 skips a padding field between the end codes and the start codes.
        const std::uint32_t ends = cmap_ + 14, starts = ends + segX2 + 2;
        const std::uint32_t deltas = starts + segX2, ranges = deltas + segX2;
        if (!has(cmap_, 14 + segX2 * 4 + 2)) return 0;
        for (std::uint32_t i = 0; i < segX2; i += 2) {
            // Segments are sorted by end code, so the first one ending at or after c is the only
            // one that can hold it. If it starts after c, the character falls in a gap and has no
            // glyph.
            if (u16(ends + i) < c) continue;
            const std::uint32_t start = u16(starts + i);
            if (start > c) return 0;
            const std::uint16_t delta = u16(deltas + i);
            const std::uint32_t range = u16(ranges + i);
            // The sum wraps at 16 bits, which lets a delta act as a negative number: c = 65 with
            // delta 65507 gives 65572, and the mask leaves glyph 36.
            if (range == 0) return (c + delta) & 0xFFFF;
            // The range offset counts from the position of its own entry, not from the start of
            // the table, and each glyph number takes 2 bytes.
            const std::uint32_t at = ranges + i + range + 2 * (c - start);
            const std::uint16_t g = u16(at);
            // A stored 0 means no glyph and must stay 0, so the delta is added only to other
            // values.
            return g == 0 ? 0 : (g + delta) & 0xFFFF;
        }
        return 0;
    }
    if (cmapFormat_ == 12) {
        const std::uint32_t groups = u32(cmap_ + 12);
        for (std::uint32_t i = 0; i < groups; ++i) {
            const std::uint32_t g = cmap_ + 16 + 12 * i;
            // The group count comes from the file; this ends the search where the bytes do,
            // however large the count is.
            if (!has(g, 12)) return 0;
            const std::uint32_t first = u32(g), last = u32(g + 4);
            // Glyph numbers run on through a group: if it starts at character 1000 with glyph 50,
            // character 1003 gets glyph 53.
            if (c >= first && c <= last) return int(u32(g + 8) + (c - first));
        }
    }
    return 0;
}

int TrueType::glyphIndex(char32_t c) const {
    const int g = cmapLookup(c);
    // A map may name a glyph number at or past the font's count; such a character shows the
    // missing glyph instead.
    return g < numGlyphs_ ? g : 0;
}

int TrueType::advanceWidth(int glyph) const {
    if (glyph < 0 || glyph >= numGlyphs_) return 0;
    // Glyphs past the last full metric share its advance, as in fixed-width fonts. With 3 metrics,
    // glyph 10 reads entry 2.
    const int i = std::min(glyph, numHMetrics_ - 1);
    return u16(hmtx_.offset + 4 * std::uint32_t(i));
}

bool TrueType::glyphRange(int glyph, std::uint32_t& start, std::uint32_t& end) const {
    if (glyph < 0 || glyph >= numGlyphs_) return false;
    const auto g = std::uint32_t(glyph);
    if (longLoca_) {
        start = u32(loca_.offset + 4 * g);
        end = u32(loca_.offset + 4 * g + 4);
    } else {
        // The short form stores offsets halved: an entry of 150 means byte 300 of the glyf table.
        start = 2u * u16(loca_.offset + 2 * g);
        end = 2u * u16(loca_.offset + 2 * g + 2);
    }
    return start <= end && end <= glyf_.length;
}

bool TrueType::outline(int glyph, std::vector<Segment>& out, float tolerance) const {
    const float m[6] = {1, 0, 0, 1, 0, 0};
    // Starts with the identity matrix. The floor on the tolerance keeps the division in the curve
    // splitting away from zero.
    return outlineAt(glyph, m, 0, out, std::max(tolerance, 0.01f));
}

bool TrueType::outlineAt(int glyph, const float m[6], int depth, std::vector<Segment>& out,
                         float tolerance) const {
    std::uint32_t start = 0, end = 0;
    if (!glyphRange(glyph, start, end)) return false;
    if (start == end) return true;  // a blank glyph (the space)
    const std::uint32_t at = glyf_.offset + start, stop = glyf_.offset + end;
    if (end - start < 10) return false;
    // The 10-byte header starts with the contour count; a negative count marks a composite glyph.
    const int contours = s16(at);
    if (contours >= 0) return simpleOutline(at + 10, stop, contours, m, out, tolerance);
    // Stops a composite that contains itself, directly or through its parts, from recursing
    // without end.
    if (depth >= kMaxCompositeDepth) return false;

    // A composite: other glyphs placed with an offset and an optional 2 x 2 matrix.
    std::uint32_t p = at + 10;
    for (;;) {
        if (p + 4 > stop) return false;
        const std::uint16_t flags = u16(p), part = u16(p + 2);
        p += 4;
        float dx = 0, dy = 0;
        // This bit selects 16-bit offsets; without it they are two signed bytes, so 0xFF has to
        // become -1 and not 255.
        if (flags & 0x0001) {
            if (p + 4 > stop) return false;
            dx = s16(p), dy = s16(p + 2);
            p += 4;
        } else {
            if (p + 2 > stop) return false;
            dx = static_cast<std::int8_t>(u8(p)), dy = static_cast<std::int8_t>(u8(p + 1));
            p += 2;
        }
        if (!(flags & 0x0002)) dx = dy = 0;  // anchored by point numbers: not used by our fonts
        float a = 1, b = 0, c = 0, d = 1;
        // Fixed point with 14 fraction bits: 16384 is 1.0 and 8192 is 0.5.
        auto f2dot14 = [&](std::uint32_t q) { return float(s16(q)) / 16384.0f; };
        if (flags & 0x0008) {
            if (p + 2 > stop) return false;
            a = d = f2dot14(p);
            p += 2;
        } else if (flags & 0x0040) {
            if (p + 4 > stop) return false;
            a = f2dot14(p), d = f2dot14(p + 2);
            p += 4;
        } else if (flags & 0x0080) {
            if (p + 8 > stop) return false;
            a = f2dot14(p), b = f2dot14(p + 2), c = f2dot14(p + 4), d = f2dot14(p + 6);
            p += 8;
        }
        // The part's matrix, then ours: x' = m0 x + m2 y + m4.
        const float pm[6] = {m[0] * a + m[2] * b,          m[1] * a + m[3] * b,
                             m[0] * c + m[2] * d,          m[1] * c + m[3] * d,
                             m[0] * dx + m[2] * dy + m[4], m[1] * dx + m[3] * dy + m[5]};
        if (!outlineAt(part, pm, depth + 1, out, tolerance)) return false;
        // This bit says another part follows. Segments of earlier parts stay in out even if a
        // later part fails.
        if (!(flags & 0x0020)) return true;
    }
}

bool TrueType::simpleOutline(std::uint32_t at, std::uint32_t end, int contours, const float m[6],
                             std::vector<Segment>& out, float tolerance) const {
    if (contours == 0) return true;
    if (at + 2u * std::uint32_t(contours) + 2 > end) return false;
    // The contour end indices increase, so the last one plus one is the number of points.
    const std::uint32_t points = std::uint32_t(u16(at + 2 * std::uint32_t(contours - 1))) + 1;
    if (points > kMaxPoints) return false;
    std::uint32_t p = at + 2 * std::uint32_t(contours);
    p += 2 + u16(p);  // skip the hinting instructions

    struct Point {
        float x, y;
        bool on;
    };
    std::vector<Point> pts(points);
    std::vector<std::uint8_t> flags(points);
    for (std::uint32_t i = 0; i < points;) {
        if (p >= end) return false;
        const std::uint8_t f = u8(p++);
        std::uint32_t repeat = 1;
        // With this bit set, the next byte gives the extra repeats: a value of 3 makes the flag
        // cover 4 points. The loop below also stops at the point count, so a long run cannot write
        // past the vector.
        if (f & 0x08) {
            if (p >= end) return false;
            repeat += u8(p++);
        }
        for (; repeat && i < points; --repeat) flags[i++] = f;
    }
    // The file holds the x deltas of the whole glyph and then the y deltas, so p carries on from
    // one pass to the next.
    for (int axis = 0; axis < 2; ++axis) {
        const std::uint8_t shortBit = axis ? 0x04 : 0x02, sameBit = axis ? 0x20 : 0x10;
        int v = 0;
        for (std::uint32_t i = 0; i < points; ++i) {
            const std::uint8_t f = flags[i];
            // In the one-byte form the second bit is the sign: a byte of 5 without it moves by -5.
            // In the other form the same bit means the coordinate is unchanged and takes no bytes.
            if (f & shortBit) {
                if (p >= end) return false;
                const int d = u8(p++);
                v += (f & sameBit) ? d : -d;
            } else if (!(f & sameBit)) {
                if (p + 2 > end) return false;
                v += s16(p);
                p += 2;
            }
            (axis ? pts[i].y : pts[i].x) = float(v);
            pts[i].on = f & 0x01;
        }
    }
    for (Point& q : pts) {
        const float x = q.x, y = q.y;
        q.x = m[0] * x + m[2] * y + m[4];
        q.y = m[1] * x + m[3] * y + m[5];
    }

    auto line = [&](float x0, float y0, float x1, float y1) {
        if (x0 != x1 || y0 != y1) out.push_back({x0, y0, x1, y1});
    };
    auto curve = [&](float x0, float y0, float cx, float cy, float x1, float y1) {
        const float dx = x0 - 2 * cx + x1, dy = y0 - 2 * cy + y1;
        const float dev = std::sqrt(dx * dx + dy * dy) / 4;  // the curve's greatest bulge
        // Cutting a curve into n pieces divides its bulge by n squared. From (0, 0) by (50, 100)
        // to (100, 0) the bulge is 50, so a tolerance of 0.5 gives 10 pieces.
        const int n = std::clamp(int(std::ceil(std::sqrt(dev / tolerance))), 1, 16);
        float px = x0, py = y0;
        for (int i = 1; i <= n; ++i) {
            const float t = float(i) / float(n), s = 1 - t;
            const float qx = s * s * x0 + 2 * s * t * cx + t * t * x1;
            const float qy = s * s * y0 + 2 * s * t * cy + t * t * y1;
            line(px, py, qx, qy);
            px = qx, py = qy;
        }
    };

    std::uint32_t first = 0;
    for (int c = 0; c < contours; ++c) {
        const std::uint32_t last = u16(at + 2 * std::uint32_t(c));
        if (last < first || last >= points) return false;
        const std::uint32_t n = last - first + 1;
        // The index wraps within the contour, so the walk below may start at any point and run
        // past its last one.
        auto pt = [&](std::uint32_t k) -> const Point& { return pts[first + k % n]; };
        // Start on an on-curve point, or between two off-curve ones.
        std::uint32_t s = 0;
        while (s < n && !pt(s).on) ++s;
        float sx, sy;
        if (s == n) {
            sx = (pt(0).x + pt(1).x) / 2, sy = (pt(0).y + pt(1).y) / 2;
            s = 0;
        } else {
            sx = pt(s).x, sy = pt(s).y;
        }
        float cx = sx, cy = sy;  // the pen
        bool pending = false;
        float ox = 0, oy = 0;  // an off-curve control point waiting for its end
        // Every point after the start, the start's own point last, then back to the start.
        for (std::uint32_t k = 1; k <= n; ++k) {
            const Point& q = pt(s + k);
            if (q.on) {
                if (pending)
                    curve(cx, cy, ox, oy, q.x, q.y);
                else
                    line(cx, cy, q.x, q.y);
                cx = q.x, cy = q.y, pending = false;
            } else if (pending) {
                // Two off-curve points in a row imply an on-curve point halfway between them. The
                // first curve ends there and q becomes the control point of the next.
                const float mx = (ox + q.x) / 2, my = (oy + q.y) / 2;
                curve(cx, cy, ox, oy, mx, my);
                cx = mx, cy = my, ox = q.x, oy = q.y;
            } else {
                ox = q.x, oy = q.y, pending = true;
            }
        }
        // With an on-curve start the pen is already back there, and line drops the zero-length
        // piece. With only off-curve points, this draws the last curve back to the starting
        // midpoint.
        if (pending)
            curve(cx, cy, ox, oy, sx, sy);
        else
            line(cx, cy, sx, sy);
        first = last + 1;
    }
    return true;
}

}  // namespace host::font
