// The texture cache and its loading from the asset roots.
#include "host/render/Texture.h"

#include <nlohmann/json.hpp>

#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/core/Resources.h"

namespace host {

// Turns texture names in scene data into shared textures, and textures back into names. Null and
// the empty string clear the reference without a lookup; other strings go through one process-wide
// cache, which tries the PNG file on the first request and answers from memory afterwards. A name
// whose file cannot be used still yields a texture, so callers get a null reference only when no
// name was given.
bool FieldCodec<TextureRef>::read(TextureRef& out, const Json& v, FieldContext&, std::string& err) {
    if (v.is_null()) return out.reset(), true;
    if (!v.is_string()) return err = "expected a texture name or null", false;
    const std::string name = v.get<std::string>();
    if (name.empty()) return out.reset(), true;
    out = loadTexture(name);
    return true;
}

// A placeholder carries the requested name, so a reference to an unreadable file is still written
// back unchanged.
void FieldCodec<TextureRef>::write(const TextureRef& t, Json& out) {
    out = t ? Json(t->name) : Json();
}

Textures& textures() {
    static Textures t;
    return t;
}

HOST_PROCESS_STATE(textures().clear());

std::string Textures::relativePath(std::string_view name) {
    return "textures/" + std::string(name) + ".png";
}

static std::shared_ptr<Texture> fromBitmap(std::string name, const Bitmap& image) {
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->width = image.width;
    t->height = image.height;
    t->rgba = image.rgba;
    return t;
}

TextureRef Textures::load(std::string_view name) {
    const std::string key(name);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;

    std::shared_ptr<Texture> made;
    const std::string relative = relativePath(name);
    const std::string path = name.empty() ? std::string() : findResource(relative);
    if (path.empty()) {
        std::string where;
        for (const std::string& root : resourceRoots()) where += (where.empty() ? "" : ", ") + root;
        hostLog("render", "texture '" + key + "': no file " + relative + " under " +
                              (where.empty() ? std::string("any asset folder") : where) +
                              "; drawing it white");
    } else {
        Bitmap image;
        std::string error;
        if (readPngFile(path, image, error)) {
            made = fromBitmap(key, image);
            made->path = path;
        } else {
            hostLog("render",
                    "texture '" + key + "': " + path + ": " + error + "; drawing it white");
        }
    }
    if (!made) {
        made = std::make_shared<Texture>();
        made->name = key;
        made->placeholder = true;
    }
    // Placeholders are cached too: this keeps the log to one message per name, and the file is not
    // tried again until the cache is cleared.
    cache_[key] = made;
    return made;
}

TextureRef Textures::add(std::string name, const Bitmap& image) {
    // The name is copied here because the next line moves it into the key. References handed out
    // earlier keep the texture they had.
    TextureRef t = fromBitmap(name, image);
    cache_[std::move(name)] = t;
    return t;
}

}  // namespace host
