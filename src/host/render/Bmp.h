// Reading and writing of BMP images, the format the game ships its textures in (the window back
// end hands the same files to SDL). Self-contained so that the image tool can build it alone.
#pragma once

#include <cstdint>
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

// Largest side a texture may have; anything bigger is taken for a damaged header.
constexpr int kMaxBitmapSide = 16384;

// Uncompressed 1-, 4-, 8-, 24- and 32-bit files (32-bit with or without bit-field masks),
// bottom-up or top-down. False with a message for anything else; never reads past `bytes`.
bool readBmp(const std::vector<std::uint8_t>& bytes, Bitmap& out, std::string& error);
bool readBmpFile(const std::string& path, Bitmap& out, std::string& error);

// 32-bit with an alpha mask (version-4 header), which SDL loads with its alpha intact.
std::vector<std::uint8_t> writeBmp(const Bitmap& image);
bool writeBmpFile(const std::string& path, const Bitmap& image, std::string& error);

}  // namespace host
