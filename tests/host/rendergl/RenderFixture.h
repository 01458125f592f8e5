// Runs a fixture scene from tests/scenarios/render through the frame loop, draws it with the
// GL renderer into a 320 x 240 offscreen target and reads the pixels back (saved as PNGs under
// the build tree's screenshots/render/).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "GlTestContext.h"
#include "host/render/gl/GlRenderer.h"

namespace rendertest {

constexpr int kWidth = 320, kHeight = 240;

struct Pixel {
    int r = 0, g = 0, b = 0;
};

class RenderTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    // Process state back to fresh, the screen at the target's size, the fixtures' textures.
    void freshProcess();

    // Loads tests/scenarios/render/<file>; fails the test when it does not load.
    void load(const std::string& file);
    // Runs `n` frames of the game loop, drawing each.
    void run(int n);
    // Reads the last frame and saves it as <name>.png.
    void capture(const std::string& name);

    // Pixels by screen position: (x, y) from the bottom-left (UI, cameras) or from the
    // top-left (GUI).
    Pixel fromBottom(int x, int y) const { return at(x, kHeight - 1 - y); }
    Pixel fromTop(int x, int y) const { return at(x, y); }
    Pixel at(int x, int row) const;

    host::GlRenderer renderer;
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
    static std::unique_ptr<GlTestContext> context;
};

// Colour tests with room for lighting and filtering.
inline bool isRed(Pixel p) {
    return p.r > 120 && p.g < 60 && p.b < 60;
}
inline bool isGreen(Pixel p) {
    return p.g > 120 && p.r < 60 && p.b < 60;
}
inline bool isBlue(Pixel p) {
    return p.b > 120 && p.r < 60 && p.g < 60;
}
inline bool isBlack(Pixel p) {
    return p.r < 20 && p.g < 20 && p.b < 20;
}
inline bool near(Pixel p, int r, int g, int b, int tolerance = 8) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
           std::abs(p.b - b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& os, Pixel p) {
    return os << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

}  // namespace rendertest
