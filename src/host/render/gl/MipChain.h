// The smaller levels of a texture made on the CPU: a software GL driver makes them by drawing
// with shaders of its own, which it compiles at the first upload (tens of milliseconds of the
// start-up). No GL here.
#pragma once

#include <cstdint>
#include <vector>

namespace host::gl {

// The next level of an RGBA image of `width` x `height`: half as wide and as high (at least
// one texel), each texel the rounded mean of the 2 x 2 it covers (an odd last row or column is
// read as far as it goes). `out` is resized to fit.
void halveImage(const std::uint8_t* rgba, int width, int height, std::vector<std::uint8_t>& out);

}  // namespace host::gl
