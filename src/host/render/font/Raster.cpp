// Coverage accumulation: each edge adds, to the cells it crosses, the signed area to its right
// within its row; a running sum along the row then gives every pixel's coverage.
#include "host/render/font/Raster.h"

#include <algorithm>
#include <cmath>

namespace host::font {

namespace {

// Rows are w + 2 wide so that an edge on the right border has a cell to spill into.
void addLine(std::vector<float>& acc, int w, int h, float x0, float y0, float x1, float y1) {
    if (y0 == y1) return;
    float dir = 1;
    if (y0 > y1) {
        std::swap(x0, x1), std::swap(y0, y1);
        dir = -1;
    }
    const int stride = w + 2;
    const float dxdy = (x1 - x0) / (y1 - y0);
    float x = x0;
    if (y0 < 0) x -= y0 * dxdy;
    const int yStart = std::max(0, int(std::floor(y0)));
    const int yEnd = std::min(h, int(std::ceil(y1)));
    const float maxX = float(w);
    for (int y = yStart; y < yEnd; ++y) {
        float* row = &acc[std::size_t(y) * stride];
        const float dy = std::min(float(y + 1), y1) - std::max(float(y), y0);
        const float xnext = x + dxdy * dy;
        const float d = dy * dir;
        float xa = std::clamp(std::min(x, xnext), 0.0f, maxX);
        float xb = std::clamp(std::max(x, xnext), 0.0f, maxX);
        const float xaFloor = std::floor(xa);
        const int xai = int(xaFloor);
        const float xbCeil = std::ceil(xb);
        const int xbi = int(xbCeil);
        if (xbi <= xai + 1) {
            // Within one cell: the share right of the edge's middle goes to the next cell.
            const float xmf = 0.5f * (xa + xb) - xaFloor;
            row[xai] += d - d * xmf;
            row[xai + 1] += d * xmf;
        } else {
            const float s = 1 / (xb - xa);
            const float xaf = xa - xaFloor;
            const float a0 = 0.5f * s * (1 - xaf) * (1 - xaf);
            const float xbf = xb - xbCeil + 1;
            const float am = 0.5f * s * xbf * xbf;
            row[xai] += d * a0;
            if (xbi == xai + 2) {
                row[xai + 1] += d * (1 - a0 - am);
            } else {
                const float a1 = s * (1.5f - xaf);
                row[xai + 1] += d * (a1 - a0);
                for (int xi = xai + 2; xi < xbi - 1; ++xi) row[xi] += d * s;
                const float a2 = a1 + float(xbi - xai - 3) * s;
                row[xbi - 1] += d * (1 - a2 - am);
            }
            row[xbi] += d * am;
        }
        x = xnext;
    }
}

}  // namespace

void rasterise(const std::vector<Segment>& outline, RasterPlacement at, int w, int h,
               std::vector<float>& scratch, std::uint8_t* alpha) {
    if (w <= 0 || h <= 0) return;
    const int stride = w + 2;
    scratch.assign(std::size_t(stride) * std::size_t(h), 0.0f);
    for (const Segment& s : outline)
        addLine(scratch, w, h, s.x0 * at.scale + at.dx, at.dy - s.y0 * at.scale,
                s.x1 * at.scale + at.dx, at.dy - s.y1 * at.scale);
    for (int y = 0; y < h; ++y) {
        float sum = 0;
        const float* row = &scratch[std::size_t(y) * stride];
        for (int x = 0; x < w; ++x) {
            sum += row[x];
            const float c = std::min(std::fabs(sum), 1.0f);
            alpha[std::size_t(y) * w + x] = static_cast<std::uint8_t>(c * 255.0f + 0.5f);
        }
    }
}

}  // namespace host::font
