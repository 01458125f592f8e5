// Images in memory and the PNG files the game's textures and screenshots are kept in, read and
// written by stb_image (compiled in StbImage.cpp). Needs nothing else of the runtime, so that the
// image tool can build it alone.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace host {

// RGBA, 8 bits a channel, rows from the top of the image down.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
    std::uint8_t* pixel(int x, int y) {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
    const std::uint8_t* pixel(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

// Largest side and area a texture may have; anything bigger is taken for a damaged header
// rather than given the memory it asks for.
constexpr int kMaxImageSide = 8192;
constexpr std::int64_t kMaxImagePixels = 4096 * 4096;
// Larger files are not textures.
constexpr std::uintmax_t kMaxImageFileBytes = 64u << 20;

// Any PNG (every colour type and depth, interlaced or not) as RGBA. False with a reason for
// anything else; a damaged file never crashes and never reads past `bytes`.
bool decodePng(std::span<const std::uint8_t> bytes, Bitmap& out, std::string& error);
// decodePng on a regular file of at most kMaxImageFileBytes.
bool readPngFile(const std::string& path, Bitmap& out, std::string& error);

// The whole PNG file of `rgba` (w x h pixels, top row first); empty for an unusable size.
std::vector<std::uint8_t> encodePng(const std::uint8_t* rgba, int w, int h);
inline std::vector<std::uint8_t> encodePng(const Bitmap& image) {
    return encodePng(image.rgba.data(), image.width, image.height);
}

}  // namespace host
