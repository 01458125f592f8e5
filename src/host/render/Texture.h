// Textures loaded by name from the game's resources (textures/<name>.png under the asset roots),
// and the field kind that lets scene data name one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/core/FieldCodec.h"
#include "host/render/Image.h"

namespace host {

class Texture {
  public:
    std::string name;
    int width = 1;
    int height = 1;
    std::vector<std::uint8_t> rgba{255, 255, 255, 255};  // RGBA, top row first
    std::string path;          // the file it came from; empty when made in memory
    bool placeholder = false;  // the file was missing or unreadable: 1 x 1 white
};

// Textures are shared and never change once loaded; a null reference means "no texture".
using TextureRef = std::shared_ptr<const Texture>;

class Textures {
  public:
    // The texture called `name`, read on first use and kept for the life of the process.
    // A missing or damaged file is reported once and reads as a 1 x 1 white texture.
    TextureRef load(std::string_view name);
    // Adds (or replaces) a texture made in memory under `name`.
    TextureRef add(std::string name, const Bitmap& image);
    bool isLoaded(std::string_view name) const { return cache_.count(std::string(name)) > 0; }
    void clear() { cache_.clear(); }

    // The resource path of a texture name, relative to the asset roots.
    static std::string relativePath(std::string_view name);

  private:
    std::unordered_map<std::string, TextureRef> cache_;
};

Textures& textures();
inline TextureRef loadTexture(std::string_view name) {
    return textures().load(name);
}

// Scene data names a texture by its name ("steering"); null or "" for none.
template <>
struct FieldCodec<TextureRef> : PlainCodec<TextureRef> {
    static std::string kind() { return "texture name"; }
    static bool read(TextureRef& out, const Json& v, FieldContext&, std::string& err);
    static void write(const TextureRef& t, Json& out);
};

}  // namespace host
