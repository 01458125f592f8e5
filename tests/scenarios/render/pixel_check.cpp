// Checks pixels of a screenshot: haulage_pixel_check FILE.png CHECK...
// where CHECK is X,Y=#RRGGBB or X,Y=#RRGGBB~TOLERANCE (X, Y from the top-left corner; the
// tolerance is per channel, 8 when left out), or a box X,Y+W,H=#RRGGBB (some pixel of the box
// has the colour: text, whatever the font) or X,Y+W,H!=#RRGGBB (no pixel of it has). Reads the
// PNG with the game's own image reader. Exit status: 0 every check held, 1 one failed, 2 bad
// usage or an unreadable file.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/render/Image.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FILE.png X,Y=#RRGGBB[~TOLERANCE]...\n", argv[0]);
        return 2;
    }
    host::Bitmap img;
    std::string error;
    if (!host::readPngFile(argv[1], img, error)) {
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
        if (x < 0 || y < 0 || x + w > img.width || y + h > img.height) {
            std::printf("%s: %s reaches outside the %d x %d image\n", argv[1], arg, img.width,
                        img.height);
            ++failed;
            continue;
        }
        const int want[3] = {int(rgb >> 16) & 255, int(rgb >> 8) & 255, int(rgb) & 255};
        int matches = 0;
        const std::uint8_t* p = nullptr;
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx) {
                p = img.pixel(xx, yy);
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
