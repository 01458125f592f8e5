/*
 * Box-filters one RGBA level into the next, each output texel computed independently from four
 * source reads.
 */
#include "host/render/gl/MipChain.h"

#include <algorithm>
#include <cstddef>

namespace host::gl {

void halveImage(const std::uint8_t* rgba, int width, int height, std::vector<std::uint8_t>& out) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    // The source must not lie in `out`, as resizing may move its storage.
    out.resize(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        // The clamp acts only at height 1, where row 0 counts twice; height 5 gives h = 2, reading
        // rows 0 to 3.
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            const auto at = [&](int px, int py) {
                return rgba + (std::size_t(py) * std::size_t(width) + std::size_t(px)) * 4;
            };
            const std::uint8_t *a = at(x0, y0), *b = at(x1, y0), *c = at(x0, y1), *d = at(x1, y1);
            std::uint8_t* o = &out[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
            // Sums are int, at most 1022, so no overflow; adding 2 rounds halves up: 0, 0, 1, 1
            // gives 1.
            for (int i = 0; i < 4; ++i) o[i] = std::uint8_t((a[i] + b[i] + c[i] + d[i] + 2) / 4);
        }
    }
}

}  // namespace host::gl
