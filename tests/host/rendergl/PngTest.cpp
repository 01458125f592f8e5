// The PNG writer: checksums against their published values, and whole files read back by the
// system's zlib (when the library is there) to the very pixels written.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "host/render/Png.h"

using namespace host;

namespace {

// Tests the PNG encoder by decoding its output with independent code. Chunk fields are read as
// big-endian numbers, the IDAT data is joined and expanded by zlib's uncompress, and the row
// filters are undone to give pixels that must equal the input. The round trip is skipped where
// zlib cannot be loaded, while the checksum and file-writing tests run without it.
std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// zlib's uncompress(), found at run time so that the test needs no build dependency on it.
using Uncompress = int (*)(unsigned char*, unsigned long*, const unsigned char*, unsigned long);
// The static handle means the library is opened once per process. A missing library and a missing
// symbol both come back as null, which the caller turns into a skip.
Uncompress systemInflate() {
    static void* lib = dlopen("libz.so.1", RTLD_NOW);
    return lib ? reinterpret_cast<Uncompress>(dlsym(lib, "uncompress")) : nullptr;
}

// Undoes the PNG row filters of an RGBA image.
std::vector<std::uint8_t> unfilter(const std::vector<std::uint8_t>& raw, int w, int h) {
    const std::size_t row = std::size_t(w) * 4;
    std::vector<std::uint8_t> out(row * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        // Each raw row is one filter byte followed by its pixels, so at width 37 a row holds 148
        // bytes and rows start 149 apart.
        const std::uint8_t f = raw[std::size_t(y) * (row + 1)];
        const std::uint8_t* in = &raw[std::size_t(y) * (row + 1) + 1];
        std::uint8_t* cur = &out[std::size_t(y) * row];
        // Prediction works from bytes already decoded, so the row above is taken from the output,
        // not from raw. The first row has none and counts as zeros.
        const std::uint8_t* up = y ? cur - row : nullptr;
        for (std::size_t i = 0; i < row; ++i) {
            const int a = i >= 4 ? cur[i - 4] : 0, b = up ? up[i] : 0;
            const int c = i >= 4 && up ? up[i - 4] : 0;
            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b),
                      pc = std::abs(p - c);
            // Ties go to the left byte, then the one above, then the diagonal, as PNG demands.
            // With a 10, b 20 and c 15, p is 15 and c wins at distance 0.
            const int paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            const int pred = f == 0 ? 0 : f == 1 ? a : f == 2 ? b : f == 3 ? (a + b) / 2 : paeth;
            // The sum wraps modulo 256: 250 plus a prediction of 10 gives 4.
            cur[i] = std::uint8_t(in[i] + pred);
        }
    }
    return out;
}

TEST(Png, ChecksumsMatchTheirPublishedValues) {
    const char* text = "123456789";
    EXPECT_EQ(crc32(reinterpret_cast<const std::uint8_t*>(text), 9), 0xCBF43926u);
    const char* wiki = "Wikipedia";
    EXPECT_EQ(adler32(reinterpret_cast<const std::uint8_t*>(wiki), 9), 0x11E60398u);
    std::vector<std::uint8_t> big(100000, 0xFF);  // long enough for the sums to wrap
    std::uint32_t a = 1, b = 0;
    // Unreduced, a would reach 25,500,001, far past the modulus 65521.
    for (std::uint8_t v : big) a = (a + v) % 65521, b = (b + a) % 65521;
    EXPECT_EQ(adler32(big.data(), big.size()), (b << 16) | a);
}

TEST(Png, ImagesReadBackToTheSamePixels) {
    const Uncompress inflate = systemInflate();
    if (!inflate) GTEST_SKIP() << "no libz.so.1 to read the files back with";
    struct Case {
        const char* name;
        int w, h;
    };
    std::mt19937 rng(7);
    for (const Case& c : {Case{"noise", 37, 23}, Case{"flat", 300, 200}, Case{"pixel", 1, 1},
                          Case{"stripes", 64, 64}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> rgba(std::size_t(c.w) * c.h * 4);
        for (std::size_t i = 0; i < rgba.size(); ++i) {
            // Stripes give three neighbouring pixels one value in all four channels, wrapping at
            // 256: group 7 is 280, stored as 24.
            if (std::strcmp(c.name, "noise") == 0)
                rgba[i] = std::uint8_t(rng());
            else if (std::strcmp(c.name, "stripes") == 0)
                rgba[i] = std::uint8_t((i / 4 / 3) * 40);
            else
                rgba[i] = std::uint8_t(i % 4 == 3 ? 255 : 90);
        }
        const std::vector<std::uint8_t> png = encodePng(rgba.data(), c.w, c.h);
        // The signature, an IHDR chunk (13 bytes of data plus 12) and an empty IEND.
        ASSERT_GT(png.size(), 8u + 25 + 12);
        ASSERT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0);
        // Walk the chunks, checking each CRC, and gather the image data.
        std::vector<std::uint8_t> idat;
        std::size_t at = 8;
        bool ended = false;
        while (at + 12 <= png.size()) {
            const std::uint32_t n = be32(&png[at]);
            ASSERT_LE(at + 12 + n, png.size());
            const std::string type(reinterpret_cast<const char*>(&png[at + 4]), 4);
            // The CRC covers the type and the data but not the length, hence n + 4 bytes from the
            // type on.
            EXPECT_EQ(be32(&png[at + 8 + n]), crc32(&png[at + 4], n + 4)) << type;
            if (type == "IHDR") {
                EXPECT_EQ(be32(&png[at + 8]), std::uint32_t(c.w));
                EXPECT_EQ(be32(&png[at + 12]), std::uint32_t(c.h));
                EXPECT_EQ(png[at + 16], 8);  // bits
                EXPECT_EQ(png[at + 17], 6);  // RGBA
            }
            if (type == "IDAT") idat.insert(idat.end(), &png[at + 8], &png[at + 8 + n]);
            if (type == "IEND") ended = true;
            at += 12 + n;
        }
        EXPECT_TRUE(ended);
        std::vector<std::uint8_t> raw((std::size_t(c.w) * 4 + 1) * c.h);
        // Goes in as the buffer's capacity and comes back as the bytes written, so a stream that
        // is too short fails the next check.
        unsigned long size = raw.size();
        ASSERT_EQ(inflate(raw.data(), &size, idat.data(), idat.size()), 0);  // Z_OK
        ASSERT_EQ(size, raw.size());
        EXPECT_EQ(unfilter(raw, c.w, c.h), rgba);
        if (std::strcmp(c.name, "flat") == 0) {
            // 240,000 bytes of pixels must fit in under 4,800, which data stored uncompressed
            // could not do.
            EXPECT_LT(png.size(), rgba.size() / 50);
        }
    }
}

TEST(Png, WritingReportsTheFileThatCannotBeWritten) {
    const std::uint8_t px[4] = {1, 2, 3, 255};
    std::string error;
    EXPECT_FALSE(writePng("/nonexistent-dir/shot.png", px, 1, 1, error));
    EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(writePng("x.png", px, 0, 1, error));
    EXPECT_FALSE(error.empty());
    const auto path = std::filesystem::temp_directory_path() / "haulage_png_test.png";
    ASSERT_TRUE(writePng(path.string(), px, 1, 1, error)) << error;
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(bytes.size(), encodePng(px, 1, 1).size());
    std::filesystem::remove(path);
}

}  // namespace
