// The field kinds' readers and writers: the only place the core's codecs see a JSON value.
#include "host/core/FieldCodec.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

#include "host/core/EnumCodec.h"

namespace host {

// Converts typed fields to and from JSON values, one reader and one writer for each kind. Readers
// check the JSON type and range before converting, and on failure return false with a reason in
// `err`. The vector and colour readers share readFloats, while lists call back into the reader of
// their element. Both put the index of a bad item in front of the reason, so nested errors read
// like a path.
bool FieldCodec<bool>::read(bool& out, const Json& v, FieldContext&, std::string& err) {
    if (!v.is_boolean()) return err = "expected a boolean", false;
    out = v.get<bool>();
    return true;
}
void FieldCodec<bool>::write(bool v, Json& out) {
    out = v;
}

bool FieldCodec<int>::read(int& out, const Json& v, FieldContext&, std::string& err) {
    if (v.is_number_integer() || v.is_number_unsigned()) {
        auto i = v.get<long long>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            return err = "integer out of the 32-bit range", false;
        out = static_cast<int>(i);
        return true;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // Takes whole numbers written as floats: 3.0 gives 3, while 3.5 is refused. The bound
        // comes before the cast, which is undefined for values outside int.
        if (d == std::floor(d) && std::fabs(d) < 2147483648.0) {
            out = static_cast<int>(d);
            return true;
        }
    }
    return err = "expected an integer", false;
}
void FieldCodec<int>::write(int v, Json& out) {
    out = v;
}

bool FieldCodec<float>::read(float& out, const Json& v, FieldContext&, std::string& err) {
    if (!v.is_number()) return err = "expected a number", false;
    double d = v.get<double>();
    if (!std::isfinite(d)) return err = "expected a finite number", false;
    // Checked as a double, before the narrowing below could leave the float range.
    if (std::fabs(d) > std::numeric_limits<float>::max())
        return err = "out of range for a float", false;
    out = static_cast<float>(d);
    return true;
}
void FieldCodec<float>::write(float v, Json& out) {
    char buf[32];
    // Finds the shortest text for the float and parses that as a double, so 0.1f is stored as 0.1
    // and not as 0.10000000149011612. to_chars adds no terminator, hence the string built from its
    // end pointer.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out = std::strtod(std::string(buf, r.ptr).c_str(), nullptr);  // a double, for JSON
}

bool FieldCodec<std::string>::read(std::string& out, const Json& v, FieldContext&,
                                   std::string& err) {
    if (!v.is_string()) return err = "expected a text", false;
    out = v.get<std::string>();
    return true;
}
void FieldCodec<std::string>::write(const std::string& v, Json& out) {
    out = v;
}

// `out` must have room for `maxCount` floats. Slots past the list's length keep what the caller
// put there, and a failure part way leaves the earlier ones written, so callers pass a local
// array.
bool readFloats(const Json& v, float* out, std::size_t minCount, std::size_t maxCount,
                std::string& err) {
    // Gives "3" for a fixed length and "3 to 4" for a range.
    auto want = [&] {
        return minCount == maxCount ? std::to_string(minCount)
                                    : std::to_string(minCount) + " to " + std::to_string(maxCount);
    };
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) {
        err = "expected a list of " + want() + " numbers";
        return false;
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) {
            err = "expected a list of " + want() + " numbers";
            return false;
        }
        // Past the float range a value would turn into infinity and poison physics and drawing.
        const double d = v[i].get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
            // With the item's index in front, a bad second number reads "/1: out of range for a
            // float".
            err = "/" + std::to_string(i) + ": out of range for a float";
            return false;
        }
        out[i] = static_cast<float>(d);
    }
    return true;
}

void writeFloats(const float* values, std::size_t count, Json& out) {
    out = Json::array();
    for (std::size_t i = 0; i < count; ++i) out.push_back(values[i]);
}

bool FieldCodec<Vector2>::read(Vector2& out, const Json& v, FieldContext&, std::string& err) {
    float f[2];
    if (!readFloats(v, f, 2, 2, err)) return false;
    out = {f[0], f[1]};
    return true;
}
void FieldCodec<Vector2>::write(Vector2 v, Json& out) {
    out = Json::array({v.x, v.y});
}

bool FieldCodec<Vector3>::read(Vector3& out, const Json& v, FieldContext&, std::string& err) {
    float f[3];
    if (!readFloats(v, f, 3, 3, err)) return false;
    out = {f[0], f[1], f[2]};
    return true;
}
void FieldCodec<Vector3>::write(Vector3 v, Json& out) {
    out = Json::array({v.x, v.y, v.z});
}

bool FieldCodec<Color>::read(Color& out, const Json& v, FieldContext&, std::string& err) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        // Alpha starts at 255, so the six-digit form is opaque.
        unsigned r, g, b, a = 255;
        // The length picks the form before any parsing. "#ff8000" gives 255, 128 and 0, so about
        // 1, 0.502 and 0 after the division.
        bool ok = (s.size() == 7 && std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3) ||
                  (s.size() == 9 && std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4);
        if (!ok) return err = "expected a colour \"#rrggbb\" or \"#rrggbbaa\"", false;
        out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return true;
    }
    // The last 1 is the alpha of a three-number colour. Numbers are not clamped to 0 to 1.
    float f[4] = {1, 1, 1, 1};
    if (!readFloats(v, f, 3, 4, err)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}
void FieldCodec<Color>::write(Color c, Json& out) {
    out = Json::array({c.r, c.g, c.b, c.a});
}

// Null is a valid value, meaning no object: it returns true with `out` null. A path that leads
// nowhere is an error, and so is any path when the context has no resolver.
bool readObjectPath(const Json& v, FieldContext& ctx, Object*& out, std::string& path,
                    std::string& err) {
    out = nullptr;
    if (v.is_null()) return true;
    if (!v.is_string()) return err = "expected an object path or null", false;
    path = v.get<std::string>();
    out = ctx.resolveObject ? ctx.resolveObject(path) : nullptr;
    if (!out) return err = "no object at path '" + path + "'", false;
    return true;
}

void writeObjectPath(const Object* o, Json& out) {
    out = o ? Json(o->path()) : Json();
}

bool FieldCodec<Ref<Object>>::read(Ref<Object>& out, const Json& v, FieldContext& ctx,
                                   std::string& err) {
    Object* o = nullptr;
    std::string path;
    if (!readObjectPath(v, ctx, o, path, err)) return false;
    // A null in the data clears the reference instead of leaving the old one.
    out = o ? o->ref() : Ref<Object>();
    return true;
}
void FieldCodec<Ref<Object>>::write(const Ref<Object>& r, Json& out) {
    writeObjectPath(r.get(), out);
}
// When objects are cloned together, a reference to one of them is moved to its clone. References
// to objects outside the map, and empty ones, are copied as they are.
void FieldCodec<Ref<Object>>::copy(Ref<Object>& dst, const Ref<Object>& src, const CloneMap& map) {
    auto it = src ? map.find(src.get()) : map.end();
    dst = it != map.end() ? it->second->ref() : src;
}

// The list is resized before its items are read, so a bad item leaves it at the new length with
// only the earlier items filled. Callers must not rely on the old contents after a failure.
bool readList(const Json& v, const std::function<void(std::size_t)>& resize,
              const std::function<bool(std::size_t, const Json&, std::string&)>& item,
              std::string& err) {
    if (!v.is_array()) return err = "expected a list", false;
    resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!item(i, v[i], err)) {
            // Each level adds its own index: a bad second component in the third vector reads "/2:
            // /1: out of range for a float".
            err = "/" + std::to_string(i) + ": " + err;
            return false;
        }
    }
    return true;
}

void writeList(std::size_t count, const std::function<void(std::size_t, Json&)>& item, Json& out) {
    out = Json::array();
    for (std::size_t i = 0; i < count; ++i) {
        // Starts as null, so an item that writes nothing still takes its place and later indices
        // do not shift.
        Json slot;
        item(i, slot);
        out.push_back(std::move(slot));
    }
}

// Names must match exactly, including case. A number is accepted only if it is in the table, and a
// float such as 1.0 matches nothing.
bool readEnumValue(const Json& v, std::span<const EnumName> names, long long& out) {
    for (const auto& [value, name] : names) {
        if ((v.is_string() && v.get<std::string>() == name) ||
            (v.is_number_integer() && v.get<long long>() == value)) {
            out = value;
            return true;
        }
    }
    return false;
}

void writeEnumValue(long long value, std::span<const EnumName> names, Json& out) {
    for (const auto& [v, name] : names)
        if (v == value) return void(out = name);
    out = value;
}

}  // namespace host
