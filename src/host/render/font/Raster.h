// Anti-aliased filling of outlines: the exact area each pixel's square shares with the shape
// (non-zero winding for shapes whose contours do not overlap), by accumulating signed coverage
// along each line and summing it across each row.
#pragma once

#include <cstdint>
#include <vector>

#include "host/render/font/TrueType.h"

namespace host::font {

// Outline points (font units, y up) map to pixels as x * scale + dx, dy - y * scale (y down).
struct RasterPlacement {
    float scale = 1, dx = 0, dy = 0;
};

// Fills `alpha` (w * h bytes, top row first) with the coverage of the outline. `scratch` is
// working memory, kept between calls.
void rasterise(const std::vector<Segment>& outline, RasterPlacement at, int w, int h,
               std::vector<float>& scratch, std::uint8_t* alpha);

}  // namespace host::font
