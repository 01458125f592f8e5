// Fuzz target: arbitrary bytes as an asset file, through the game's readers of textures (PNG),
// sounds (WAV, Ogg Vorbis) and fonts. Every reader sees every input, since a file of one kind
// may stand where another is expected. Short inputs that are none of these also go to the font
// reader as edits to the game's real font: every four bytes set one byte of DejaVu Sans (three
// bytes of offset, one of value), so damage reaches the tables and glyphs of a font that is
// otherwise whole. Whatever the input, a reader gives its result or a reason, and what it gives
// is of the size it says.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/audio/SoundFile.h"
#include "host/render/Image.h"
#include "host/render/font/Font.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz_assets: %s\n", what);
    __builtin_trap();
}

const std::vector<std::uint8_t>& realFont() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
        return std::vector<std::uint8_t>{std::istreambuf_iterator<char>(in), {}};
    }();
    return bytes;
}

void readFont(std::vector<std::uint8_t> bytes) {
    std::string error;
    auto font = host::font::Font::fromTrueType(std::move(bytes), "fuzz", error);
    if (!font) {
        if (error.empty()) fail("a refused font gives no reason");
        return;
    }
    const host::Texture& atlas = *font->atlas();
    if (atlas.rgba.size() != std::size_t(atlas.width) * atlas.height * 4)
        fail("the font atlas is not as large as it says");
    for (char32_t c : host::font::atlasCharacters()) {
        const host::font::Glyph& g = font->glyph(c);
        if (g.ink && !(g.u0 >= 0 && g.u1 <= 1 && g.v0 >= 0 && g.v1 <= 1))
            fail("a glyph lies outside the atlas");
    }
}

// Starts as a PNG, WAV, Ogg or font file does.
bool known(std::span<const std::uint8_t> b) {
    for (std::string_view tag :
         {std::string_view("\x89PNG"), std::string_view("RIFF"), std::string_view("OggS"),
          std::string_view("\0\1\0\0", 4), std::string_view("OTTO"), std::string_view("true")})
        if (b.size() >= tag.size() && std::memcmp(b.data(), tag.data(), tag.size()) == 0)
            return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    std::string error;

    host::Bitmap image;
    if (host::decodePng(bytes, image, error)) {
        if (image.width <= 0 || image.height <= 0 || image.width > host::kMaxImageSide ||
            image.height > host::kMaxImageSide ||
            image.rgba.size() != std::size_t(image.width) * image.height * 4)
            fail("a decoded image is not of the size it says");
    } else if (error.empty()) {
        fail("a refused image gives no reason");
    }

    host::AudioClip clip;
    error.clear();
    if (host::decodeSound(bytes, clip, error)) {
        if ((clip.channels != 1 && clip.channels != 2) || clip.sampleRate <= 0 ||
            clip.samples.size() % std::size_t(clip.channels) != 0 ||
            clip.samples.size() > host::kMaxClipSamples)
            fail("a decoded sound is not of the form it says");
    } else if (error.empty()) {
        fail("a refused sound gives no reason");
    }

    readFont({data, data + size});
    if (!known(bytes) && size >= 4 && size <= 256 && !realFont().empty()) {
        std::vector<std::uint8_t> edited = realFont();
        for (std::size_t i = 0; i + 4 <= size; i += 4) {
            const std::size_t offset =
                (std::size_t(data[i]) << 16 | std::size_t(data[i + 1]) << 8 | data[i + 2]) %
                edited.size();
            edited[offset] = data[i + 3];
        }
        readFont(std::move(edited));
    }
    return 0;
}
