// BMP reader and writer. Every size and offset in a header is checked against the file before it
// is used, because a texture file is data anyone can drop into the assets folder.
#include "host/render/Bmp.h"

#include <bit>
#include <fstream>
#include <iterator>

namespace host {

namespace {

// Decodes uncompressed BMP data into top-down RGBA and encodes such images as 32-bit BMP. Reading
// runs in stages: readHeader pulls the fields out through Reader, readBmp limits the image size
// and bit depth, and decodePixels checks the pixel area and palette before it fills the bitmap.
// The order matters, because decodePixels narrows the sizes to int and shifts by the bit depth. A
// stage that fails stores a message and returns false, which ends the read. The writer's masks and
// byte order must agree with each other for the result to read back.
constexpr std::uint32_t kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;

class Reader {
  public:
    explicit Reader(const std::vector<std::uint8_t>& b) : b_(b) {}
    // Subtracting instead of adding at + n keeps a huge offset from wrapping round to a small one.
    // The getters below do no check of their own, so callers must ask here first.
    bool has(std::size_t at, std::size_t n) const { return at <= b_.size() && n <= b_.size() - at; }
    std::uint32_t u8(std::size_t at) const { return b_[at]; }
    std::uint32_t u16(std::size_t at) const { return b_[at] | (b_[at + 1] << 8); }
    // The top byte is widened to unsigned before its shift, since a byte of 128 or more shifted by
    // 24 does not fit a signed int.
    std::uint32_t u32(std::size_t at) const {
        return b_[at] | (b_[at + 1] << 8) | (b_[at + 2] << 16) |
               (static_cast<std::uint32_t>(b_[at + 3]) << 24);
    }
    std::int32_t i32(std::size_t at) const { return static_cast<std::int32_t>(u32(at)); }

  private:
    const std::vector<std::uint8_t>& b_;
};

// One channel described by a bit mask, scaled to 8 bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;

    static bool make(std::uint32_t mask, Channel& out) {
        out = {};
        // A missing channel is valid. Returning here leaves mask at 0, which get() tests before it
        // would divide by a zero max.
        if (mask == 0) return true;
        out.mask = mask;
        out.shift = std::countr_zero(mask);
        std::uint32_t bits = mask >> out.shift;
        // Adding 1 to a solid run of ones clears it: 0x1F & 0x20 is 0. A mask of 5 gives 5 & 6 = 4
        // and is refused.
        if ((bits & (bits + 1)) != 0) return false;  // not one contiguous run of bits
        out.max = bits;
        return true;
    }
    std::uint8_t get(std::uint32_t px, std::uint8_t absent) const {
        if (!mask) return absent;
        std::uint64_t v = (px & mask) >> shift;
        // Half of max is added to round to nearest. With a five-bit mask max is 31, so 31 becomes
        // 255 and 16 becomes (4080 + 15) / 31 = 132. The 64-bit product leaves room for a mask of
        // all 32 bits.
        return static_cast<std::uint8_t>((v * 255 + max / 2) / max);
    }
};

struct Header {
    std::uint32_t dataOffset = 0;
    std::uint32_t headerSize = 0;
    // Height keeps its sign, as a negative one marks rows stored from the top down.
    std::int64_t width = 0, height = 0;
    std::uint32_t bpp = 0, compression = kRgb, colorsUsed = 0;
    std::uint32_t masks[4] = {0, 0, 0, 0};  // r, g, b, a
    bool hasMasks = false;
    std::size_t paletteAt = 0;
    std::size_t paletteEntrySize = 4;
};

bool fail(std::string& error, const char* text) {
    error = text;
    return false;
}

bool readHeader(const Reader& r, Header& h, std::string& error) {
    // These 18 bytes reach just past the header size field, enough to choose the layout below.
    if (!r.has(0, 18)) return fail(error, "file too short for a BMP header");
    if (r.u8(0) != 'B' || r.u8(1) != 'M') return fail(error, "not a BMP file (no 'BM' signature)");
    h.dataOffset = r.u32(10);
    h.headerSize = r.u32(14);
    const std::size_t at = 14;
    // The oldest header has 16-bit unsigned sizes, so its rows are always bottom-up, and its
    // palette entries have three bytes instead of four.
    if (h.headerSize == 12) {
        if (!r.has(at, 12)) return fail(error, "truncated BMP header");
        h.width = r.u16(at + 4);
        h.height = r.u16(at + 6);
        if (r.u16(at + 8) != 1) return fail(error, "BMP header has a plane count other than 1");
        h.bpp = r.u16(at + 10);
        h.paletteAt = at + 12;
        h.paletteEntrySize = 3;
        return true;
    }
    if (h.headerSize < 40 || h.headerSize > 1024) return fail(error, "unsupported BMP header size");
    if (!r.has(at, h.headerSize)) return fail(error, "truncated BMP header");
    h.width = r.i32(at + 4);
    h.height = r.i32(at + 8);
    if (r.u16(at + 12) != 1) return fail(error, "BMP header has a plane count other than 1");
    h.bpp = r.u16(at + 14);
    h.compression = r.u32(at + 16);
    h.colorsUsed = r.u32(at + 32);
    std::size_t after = at + h.headerSize;
    if (h.compression == kBitFields || h.compression == kAlphaBitFields) {
        h.hasMasks = true;
        std::size_t count = h.compression == kAlphaBitFields ? 4 : 3;
        std::size_t masksAt = at + 40;
        if (h.headerSize == 40) {
            // The masks follow a plain 40-byte header.
            if (!r.has(after, count * 4)) return fail(error, "truncated BMP colour masks");
            masksAt = after;
            after += count * 4;
        } else if (h.headerSize >= 56) {
            count = 4;
        } else if (h.headerSize < 52) {
            return fail(error, "BMP header too short for its colour masks");
        }
        for (std::size_t i = 0; i < count; ++i) h.masks[i] = r.u32(masksAt + 4 * i);
    } else if (h.compression != kRgb) {
        return fail(error, "compressed BMP files are not supported");
    }
    h.paletteAt = after;
    return true;
}

bool decodePixels(const Reader& r, const Header& h, Bitmap& out, std::string& error) {
    const int w = static_cast<int>(h.width);
    const int absH = static_cast<int>(h.height < 0 ? -h.height : h.height);
    const bool topDown = h.height < 0;
    const std::uint64_t rowBits = static_cast<std::uint64_t>(w) * h.bpp;
    // Rows are padded to whole groups of four bytes: three 24-bit pixels take 72 bits, (72 + 31) /
    // 32 = 3 groups, so 12 bytes.
    const std::uint64_t rowSize = ((rowBits + 31) / 32) * 4;
    // This one test covers all rows, which lets the pixel loop read without further checks.
    if (!r.has(h.dataOffset, static_cast<std::size_t>(rowSize * absH)))
        return fail(error, "BMP pixel data is truncated or starts past the end of the file");

    // Palette for the indexed depths.
    std::vector<std::uint8_t> palette;  // rgb triples
    if (h.bpp <= 8) {
        // A colour count of 0 means the full palette for the depth, such as 16 entries at 4 bits.
        std::uint32_t count = h.colorsUsed ? h.colorsUsed : (1u << h.bpp);
        if (count > (1u << h.bpp))
            return fail(error, "BMP palette larger than its bit depth allows");
        std::size_t bytes = static_cast<std::size_t>(count) * h.paletteEntrySize;
        // Besides lying inside the file, the palette must end before the pixel data starts.
        if (!r.has(h.paletteAt, bytes) || h.paletteAt + bytes > h.dataOffset)
            return fail(error, "BMP palette is truncated");
        palette.resize(count * 3);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::size_t e = h.paletteAt + i * h.paletteEntrySize;
            // Colours are stored blue first, so bytes 0 and 2 swap places.
            palette[i * 3 + 0] = static_cast<std::uint8_t>(r.u8(e + 2));
            palette[i * 3 + 1] = static_cast<std::uint8_t>(r.u8(e + 1));
            palette[i * 3 + 2] = static_cast<std::uint8_t>(r.u8(e + 0));
        }
    }

    Channel ch[4];
    if (h.bpp == 16 || h.bpp == 32) {
        std::uint32_t m[4] = {h.masks[0], h.masks[1], h.masks[2], h.masks[3]};
        if (!h.hasMasks) {
            if (h.bpp == 16) {
                // Without masks, 16-bit pixels hold five bits a channel. The alpha mask of 0 makes
                // get() return its fallback of 255.
                m[0] = 0x7C00, m[1] = 0x03E0, m[2] = 0x001F, m[3] = 0;
            } else {
                m[0] = 0x00FF0000, m[1] = 0x0000FF00, m[2] = 0x000000FF, m[3] = 0xFF000000;
            }
        }
        for (int i = 0; i < 4; ++i)
            if (!Channel::make(m[i], ch[i]))
                return fail(error, "BMP colour mask is not contiguous");
    } else if (h.hasMasks) {
        return fail(error, "BMP colour masks on a bit depth that has none");
    }

    // The caller's bitmap is replaced only once header, palette and masks have passed. A bad
    // palette index further down still returns false with the image partly filled.
    out = Bitmap(w, absH);
    bool anyAlpha = false;
    for (int row = 0; row < absH; ++row) {
        const std::size_t src = h.dataOffset + static_cast<std::size_t>(row) * rowSize;
        // In a bottom-up file the first stored row is the lowest, so it goes to absH - 1.
        const int y = topDown ? row : absH - 1 - row;
        for (int x = 0; x < w; ++x) {
            std::uint8_t* px = out.pixel(x, y);
            if (h.bpp <= 8) {
                std::size_t bit = static_cast<std::size_t>(x) * h.bpp;
                std::uint32_t byte = r.u8(src + bit / 8);
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12,
                // which is byte 1 with a shift of 8 - 4 - 4 = 0, the low half.
                std::uint32_t index = (byte >> (8 - h.bpp - bit % 8)) & ((1u << h.bpp) - 1);
                // A palette may hold fewer colours than the depth can index, so the index is
                // checked for each pixel.
                if (index * 3 >= palette.size())
                    return fail(error, "BMP palette index out of range");
                px[0] = palette[index * 3 + 0];
                px[1] = palette[index * 3 + 1];
                px[2] = palette[index * 3 + 2];
                px[3] = 255;
            } else if (h.bpp == 24) {
                std::size_t at = src + static_cast<std::size_t>(x) * 3;
                px[0] = static_cast<std::uint8_t>(r.u8(at + 2));
                px[1] = static_cast<std::uint8_t>(r.u8(at + 1));
                px[2] = static_cast<std::uint8_t>(r.u8(at));
                px[3] = 255;
            } else {
                std::uint32_t v = h.bpp == 16 ? r.u16(src + static_cast<std::size_t>(x) * 2)
                                              : r.u32(src + static_cast<std::size_t>(x) * 4);
                px[0] = ch[0].get(v, 0);
                px[1] = ch[1].get(v, 0);
                px[2] = ch[2].get(v, 0);
                px[3] = ch[3].get(v, 255);
                if (px[3] != 0) anyAlpha = true;
            }
        }
    }
    // A 32-bit file without masks whose alpha bytes are all zero was written without alpha.
    if (h.bpp == 32 && !h.hasMasks && !anyAlpha)
        for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
}

// Low byte first, as the format demands; the casts drop the higher bits.
void put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

}  // namespace

bool readBmp(const std::vector<std::uint8_t>& bytes, Bitmap& out, std::string& error) {
    Reader r(bytes);
    Header h;
    if (!readHeader(r, h, error)) return false;
    // Only the width must be positive, as a negative height is a legal row order.
    if (h.width <= 0 || h.height == 0) return fail(error, "BMP image has no pixels");
    // Also bounds the memory decodePixels allocates: at the limit, 16384 x 16384 x 4 bytes is 1
    // GiB.
    if (h.width > kMaxBitmapSide || h.height > kMaxBitmapSide || h.height < -kMaxBitmapSide)
        return fail(error, "BMP image is larger than a texture may be");
    switch (h.bpp) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            break;
        default:
            return fail(error, "unsupported BMP bit depth");
    }
    return decodePixels(r, h, out, error);
}

bool readBmpFile(const std::string& path, Bitmap& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    return readBmp(bytes, out, error);
}

std::vector<std::uint8_t> writeBmp(const Bitmap& image) {
    constexpr std::uint32_t kFileHeader = 14, kInfoHeader = 108;
    // Four bytes a pixel make each row a multiple of four, so no padding is written. A 2 x 2 image
    // has 16 bytes of data and a file size of 14 + 108 + 16 = 138.
    const std::uint32_t dataSize = static_cast<std::uint32_t>(image.width) * image.height * 4;
    std::vector<std::uint8_t> b;
    b.reserve(kFileHeader + kInfoHeader + dataSize);
    b.push_back('B');
    b.push_back('M');
    put32(b, kFileHeader + kInfoHeader + dataSize);
    put32(b, 0);
    put32(b, kFileHeader + kInfoHeader);
    put32(b, kInfoHeader);
    put32(b, static_cast<std::uint32_t>(image.width));
    put32(b, static_cast<std::uint32_t>(image.height));  // bottom-up
    put16(b, 1);
    put16(b, 32);
    put32(b, kBitFields);
    put32(b, dataSize);
    put32(b, 2835);  // 72 dpi
    put32(b, 2835);
    put32(b, 0);
    put32(b, 0);
    put32(b, 0x00FF0000);
    put32(b, 0x0000FF00);
    put32(b, 0x000000FF);
    put32(b, 0xFF000000);
    put32(b, 0x73524742);                      // 'sRGB'
    // These 48 bytes bring the header to the 108 declared in its size field; a field added or
    // dropped above would shift the pixels away from the stored offset.
    for (int i = 0; i < 12; ++i) put32(b, 0);  // colour end points and gamma, unused for sRGB
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.pixel(x, y);
            // Blue goes first because the masks above place it in the lowest byte of a
            // little-endian pixel.
            b.push_back(p[2]);
            b.push_back(p[1]);
            b.push_back(p[0]);
            b.push_back(p[3]);
        }
    }
    return b;
}

bool writeBmpFile(const std::string& path, const Bitmap& image, std::string& error) {
    std::vector<std::uint8_t> bytes = writeBmp(image);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // A failed open skips the write, and the test below then reports it.
    if (out)
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace host
