// PNG reading and writing through stb_image and stb_image_write.
#include "host/render/Image.h"

#include <filesystem>
#include <fstream>

#define STBI_NO_STDIO
#define STBI_WRITE_NO_STDIO
#include <stb_image.h>
#include <stb_image_write.h>

namespace host {

namespace {

// Turns PNG bytes into RGBA pixels and back, checking sizes before stb does the heavy work.
// readPngFile tests the path and loads the file, then hands its bytes to decodePng, which goes
// through signature, file size and header before it decodes. Both return false with a reason in
// the error string, set through fail; encodePng signals failure with an empty vector instead.
constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool fail(std::string& error, std::string text) {
    error = std::move(text);
    return false;
}

}  // namespace

bool decodePng(std::span<const std::uint8_t> bytes, Bitmap& out, std::string& error) {
    if (bytes.size() < sizeof kPngSignature ||
        !std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin()))
        return fail(error, "not a PNG file");
    // The limit, 67108864 bytes, also keeps the length within the int that stb takes.
    if (bytes.size() > kMaxImageFileBytes) return fail(error, "larger than a texture file may be");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // The header alone first: a small file may claim a huge picture.
    if (!stbi_info_from_memory(data, length, &w, &h, &channels))
        return fail(error, std::string("unreadable PNG header (") + stbi_failure_reason() + ")");
    // Both limits matter: 8192 x 4096 passes the side test, but its 33554432 pixels exceed the
    // 16777216 allowed. The product is taken in 64 bits.
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide ||
        std::int64_t{w} * h > kMaxImagePixels)
        return fail(error, std::to_string(w) + " x " + std::to_string(h) +
                               " pixels is larger than a texture may be");
    // The final 4 forces RGBA whatever the file holds, which the w * h * 4 copy below relies on.
    // The output bitmap is untouched until this has succeeded.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (!pixels) return fail(error, std::string("damaged PNG (") + stbi_failure_reason() + ")");
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return true;
}

bool readPngFile(const std::string& path, Bitmap& out, std::string& error) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) return fail(error, "no such file");
    if (!std::filesystem::is_regular_file(status)) return fail(error, "not a regular file");
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxImageFileBytes) return fail(error, "larger than a texture file may be");
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        return fail(error, "cannot read the file");
    // An empty file gets this far and is refused here for its missing signature.
    return decodePng(bytes, out, error);
}

std::vector<std::uint8_t> encodePng(const std::uint8_t* rgba, int w, int h) {
    std::vector<std::uint8_t> out;
    // The byte count must fit a signed 32-bit int, since stb computes sizes and the row stride in
    // int.
    if (!rgba || w <= 0 || h <= 0 || std::int64_t{w} * h * 4 > (std::int64_t{1} << 31) - 1)
        return out;
    auto append = [](void* context, void* data, int size) {
        auto& bytes = *static_cast<std::vector<std::uint8_t>*>(context);
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    };
    if (!stbi_write_png_to_func(append, &out, w, h, 4, rgba, w * 4)) out.clear();
    return out;
}

}  // namespace host
