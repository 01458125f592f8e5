// Sprites: a texture with its size in world units (pixels per unit) and a pivot, named by text
// in scene data.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "host/core/FieldCodec.h"
#include "host/core/Math.h"
#include "host/render/Texture.h"

namespace host {

struct Sprite {
    std::string name;    // the texture's name
    TextureRef texture;  // never null
    float pixelsPerUnit = 100;
    Vector2 pivot{0.5f, 0.5f};  // fraction of the size, from the bottom-left corner

    float pixelWidth() const { return static_cast<float>(texture->width); }
    float pixelHeight() const { return static_cast<float>(texture->height); }
    // Width and height in world units at scale 1.
    Vector2 size() const { return {pixelWidth() / pixelsPerUnit, pixelHeight() / pixelsPerUnit}; }
};

using SpriteRef = std::shared_ptr<const Sprite>;

constexpr float kDefaultPixelsPerUnit = 100;

// The sprite of texture `name`; the same settings give the same sprite object, so behaviours
// may compare sprites by identity. A pixels-per-unit of 0 or less is taken as the default.
SpriteRef loadSprite(std::string_view name, float pixelsPerUnit = kDefaultPixelsPerUnit,
                     Vector2 pivot = {0.5f, 0.5f});

// Scene data: "lock", or {"texture": "lock", "pixelsPerUnit": 50, "pivot": [0.5, 0]}; null for
// none.
template <>
struct FieldCodec<SpriteRef> : PlainCodec<SpriteRef> {
    static std::string kind() {
        return "sprite: texture name or {\"texture\", \"pixelsPerUnit\", \"pivot\"}";
    }
    static bool read(SpriteRef& out, const Json& v, FieldContext& ctx, std::string& err);
    static void write(const SpriteRef& s, Json& out);
};

}  // namespace host
