// Checks pixels of a screenshot: haulage_pixel_check FILE.png CHECK...
// where CHECK is X,Y=#RRGGBB or X,Y=#RRGGBB~TOLERANCE (X, Y from the top-left corner; the
// tolerance is per channel, 8 when left out), or a box X,Y+W,H=#RRGGBB (some pixel of the box
// has the colour: text, whatever the font) or X,Y+W,H!=#RRGGBB (no pixel of it has). Reads 8-bit
// RGB or RGBA PNGs without interlace, inflating with the system's zlib found at run time. Exit
// status: 0 every check held, 1 one failed, 2 bad usage or an unreadable file; "SKIP:" and 77 when
// there is no zlib.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Uncompress = int (*)(unsigned char*, unsigned long*, const unsigned char*, unsigned long);

std::uint32_t be32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

struct Image {
    int w = 0, h = 0, channels = 0;
    std::vector<unsigned char> px;
};

bool read(const char* path, Uncompress inflate, Image& img, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> f{std::istreambuf_iterator<char>(in), {}};
    if (f.size() < 8 || std::memcmp(f.data(), "\x89PNG\r\n\x1a\n", 8) != 0)
        return error = "not a PNG file", false;
    std::vector<unsigned char> idat;
    for (std::size_t at = 8; at + 12 <= f.size();) {
        const std::uint32_t n = be32(&f[at]);
        if (n > f.size() - at - 12) return error = "a chunk runs past the end", false;
        const std::string type(reinterpret_cast<const char*>(&f[at + 4]), 4);
        const unsigned char* body = &f[at + 8];
        if (type == "IHDR") {
            if (n < 13) return error = "short IHDR", false;
            img.w = int(be32(body)), img.h = int(be32(body + 4));
            if (body[8] != 8 || (body[9] != 2 && body[9] != 6) || body[12] != 0)
                return error = "only 8-bit RGB or RGBA without interlace is read", false;
            img.channels = body[9] == 6 ? 4 : 3;
        }
        if (type == "IDAT") idat.insert(idat.end(), body, body + n);
        at += 12 + n;
    }
    if (img.w <= 0 || img.h <= 0 || img.w > 1 << 15 || img.h > 1 << 15)
        return error = "no usable image size", false;
    const std::size_t row = std::size_t(img.w) * img.channels;
    std::vector<unsigned char> raw((row + 1) * std::size_t(img.h));
    unsigned long size = raw.size();
    if (inflate(raw.data(), &size, idat.data(), idat.size()) != 0 || size != raw.size())
        return error = "the image data does not inflate to its size", false;
    img.px.assign(row * std::size_t(img.h), 0);
    const int bpp = img.channels;
    for (int y = 0; y < img.h; ++y) {
        const unsigned char f0 = raw[std::size_t(y) * (row + 1)];
        const unsigned char* src = &raw[std::size_t(y) * (row + 1) + 1];
        unsigned char* cur = &img.px[std::size_t(y) * row];
        const unsigned char* up = y ? cur - row : nullptr;
        for (std::size_t i = 0; i < row; ++i) {
            const int a = i >= std::size_t(bpp) ? cur[i - bpp] : 0, b = up ? up[i] : 0;
            const int c = i >= std::size_t(bpp) && up ? up[i - bpp] : 0;
            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b),
                      pc = std::abs(p - c);
            const int paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            const int pred = f0 == 0   ? 0
                             : f0 == 1 ? a
                             : f0 == 2 ? b
                             : f0 == 3 ? (a + b) / 2
                                       : paeth;
            cur[i] = static_cast<unsigned char>(src[i] + pred);
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FILE.png X,Y=#RRGGBB[~TOLERANCE]...\n", argv[0]);
        return 2;
    }
    void* lib = dlopen("libz.so.1", RTLD_NOW);
    auto inflate = lib ? reinterpret_cast<Uncompress>(dlsym(lib, "uncompress")) : nullptr;
    if (!inflate) {
        std::printf("SKIP: no libz.so.1 to read %s with\n", argv[1]);
        return 77;
    }
    Image img;
    std::string error;
    if (!read(argv[1], inflate, img, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 2;
    }
    int failed = 0;
    for (int i = 2; i < argc; ++i) {
        int x = 0, y = 0, w = 1, h = 1, tolerance = 8, at = 0;
        unsigned rgb = 0;
        const char* arg = argv[i];
        if (std::sscanf(arg, "%d,%d%n", &x, &y, &at) < 2) at = -1;
        const bool box = at > 0 && arg[at] == '+';
        int more = 0;
        if (box && std::sscanf(arg + at, "+%d,%d%n", &w, &h, &more) == 2) at += more;
        const bool none = at > 0 && arg[at] == '!';
        if (none) ++at;
        if (at <= 0 || w < 1 || h < 1 || (none && !box) ||
            std::sscanf(arg + at, "=#%6x~%d", &rgb, &tolerance) < 1) {
            std::fprintf(stderr, "bad check '%s' (X,Y[+W,H][!]=#RRGGBB[~TOLERANCE])\n", arg);
            return 2;
        }
        if (x < 0 || y < 0 || x + w > img.w || y + h > img.h) {
            std::printf("%s: %s reaches outside the %d x %d image\n", argv[1], arg, img.w, img.h);
            ++failed;
            continue;
        }
        const int want[3] = {int(rgb >> 16) & 255, int(rgb >> 8) & 255, int(rgb) & 255};
        int matches = 0;
        const unsigned char* p = nullptr;
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx) {
                p = &img.px[(std::size_t(yy) * img.w + xx) * img.channels];
                bool ok = true;
                for (int k = 0; k < 3; ++k) ok &= std::abs(p[k] - want[k]) <= tolerance;
                matches += ok;
            }
        if (!box && !matches) {
            std::printf("%s: pixel %d,%d is #%02x%02x%02x, expected %s\n", argv[1], x, y, p[0],
                        p[1], p[2], arg);
            ++failed;
        } else if (box && (none ? matches > 0 : matches == 0)) {
            std::printf("%s: %d pixel(s) of the box match, expected %s\n", argv[1], matches, arg);
            ++failed;
        }
    }
    if (failed) return 1;
    std::printf("%s: %d pixels as expected\n", argv[1], argc - 2);
    return 0;
}
