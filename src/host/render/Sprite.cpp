// The sprite cache and the sprite field kind.
#include "host/render/Sprite.h"

#include <nlohmann/json.hpp>
#include "host/core/Registry.h"

namespace host {

namespace {
using SpriteKey = std::tuple<std::string, float, float, float>;
// Keeps a process-wide cache of sprites, keyed by name, pixels per unit and pivot, and converts
// sprite fields to and from JSON. Reading a field goes through loadSprite, so equal settings share
// one object for as long as it stays cached.
std::map<SpriteKey, SpriteRef>& sprites() {
    static std::map<SpriteKey, SpriteRef> cache;
    return cache;
}
}  // namespace

// Clearing drops only the cache's own references: sprites held elsewhere live on, but loading the
// same settings again makes a different object.
HOST_PROCESS_STATE(sprites().clear());

SpriteRef loadSprite(std::string_view name, float pixelsPerUnit, Vector2 pivot) {
    // The negated test also catches NaN, which would upset the map's ordering. Replacing the value
    // before the key is built lets 0 and 100 share one entry.
    if (!(pixelsPerUnit > 0)) pixelsPerUnit = kDefaultPixelsPerUnit;
    SpriteKey key{std::string(name), pixelsPerUnit, pivot.x, pivot.y};
    auto& cache = sprites();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto s = std::make_shared<Sprite>();
    s->name = std::string(name);
    s->texture = loadTexture(name);
    s->pixelsPerUnit = pixelsPerUnit;
    s->pivot = pivot;
    cache[key] = s;
    return s;
}

bool FieldCodec<SpriteRef>::read(SpriteRef& out, const Json& v, FieldContext& ctx,
                                 std::string& err) {
    if (v.is_null()) return out.reset(), true;
    if (v.is_string()) {
        const std::string name = v.get<std::string>();
        if (name.empty()) return out.reset(), true;
        out = loadSprite(name);
        return true;
    }
    if (!v.is_object()) return err = "expected a sprite name, a sprite object or null", false;
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it.key() != "texture" && it.key() != "pixelsPerUnit" && it.key() != "pivot")
            return err = "/" + it.key() + ": unknown sprite setting", false;
    }
    auto tex = v.find("texture");
    if (tex == v.end() || !tex->is_string() || tex->get<std::string>().empty())
        return err = "/texture: expected a texture name", false;
    float ppu = kDefaultPixelsPerUnit;
    if (auto p = v.find("pixelsPerUnit"); p != v.end()) {
        if (!FieldCodec<float>::read(ppu, *p, ctx, err))
            return err = "/pixelsPerUnit: " + err, false;
        // Stricter than loadSprite, which would quietly use the default instead of reporting the
        // bad value.
        if (!(ppu > 0)) return err = "/pixelsPerUnit: must be above 0", false;
    }
    Vector2 pivot{0.5f, 0.5f};
    if (auto p = v.find("pivot"); p != v.end())
        if (!FieldCodec<Vector2>::read(pivot, *p, ctx, err)) return err = "/pivot: " + err, false;
    out = loadSprite(tex->get<std::string>(), ppu, pivot);
    return true;
}

void FieldCodec<SpriteRef>::write(const SpriteRef& s, Json& out) {
    if (!s) return void(out = Json());
    // Default settings are written as the bare name, which read turns back into the same settings.
    if (s->pixelsPerUnit == kDefaultPixelsPerUnit && s->pivot == Vector2{0.5f, 0.5f})
        return void(out = s->name);
    out = Json{{"texture", s->name},
               {"pixelsPerUnit", s->pixelsPerUnit},
               {"pivot", Json::array({s->pivot.x, s->pivot.y})}};
}

}  // namespace host
