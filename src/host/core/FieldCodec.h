// How each kind of behaviour field is read from scene data, written back (dumps, checks) and
// copied when a template object is spawned. Other host modules add codecs for their own types.
//
// Only the JSON library's forward declarations come in here: the codec bodies that touch a
// JSON value live in .cpp files (FieldCodec.cpp for the kinds below), and the codecs made from
// templates (lists, references, enumerations) go through the untyped helpers declared here.
// Every behaviour includes this header, and the full JSON header would cost each of them more
// than its own code does.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "host/core/Math.h"
#include "host/core/Object.h"

namespace host {

using Json = nlohmann::json;

// What a field reader may look up while a scene is loading.
struct FieldContext {
    // Finds an object by its path in the scene being built; null when there is none.
    std::function<Object*(const std::string& path)> resolveObject;
};

// Source object -> its copy, while spawning a template.
using CloneMap = std::unordered_map<const Object*, Object*>;

std::string componentTypeName(std::type_index type);
// The component of the copy that stands where `c` stands in its source object.
Component* remapComponent(const Component* c, const CloneMap& map);

// A codec gives `kind()` (what scene data must hold, for messages), `read(out, value, context,
// error)` (false with a message, `out` untouched), `write(value, out)` (the scene-data form)
// and `copy(dst, src, clones)`.
template <class T, class Enable = void>
struct FieldCodec;

template <class T>
struct PlainCodec {
    static void copy(T& dst, const T& src, const CloneMap&) { dst = src; }
};

template <>
struct FieldCodec<bool> : PlainCodec<bool> {
    static std::string kind() { return "boolean"; }
    static bool read(bool& out, const Json& v, FieldContext&, std::string& err);
    static void write(bool v, Json& out);
};

template <>
struct FieldCodec<int> : PlainCodec<int> {
    static std::string kind() { return "integer"; }
    static bool read(int& out, const Json& v, FieldContext&, std::string& err);
    static void write(int v, Json& out);
};

template <>
struct FieldCodec<float> : PlainCodec<float> {
    static std::string kind() { return "number"; }
    static bool read(float& out, const Json& v, FieldContext&, std::string& err);
    // The shortest decimal that reads back as the same float: 0.1f dumps as 0.1.
    static void write(float v, Json& out);
};

template <>
struct FieldCodec<std::string> : PlainCodec<std::string> {
    static std::string kind() { return "text"; }
    static bool read(std::string& out, const Json& v, FieldContext&, std::string& err);
    static void write(const std::string& v, Json& out);
};

// Reads a list of minCount..maxCount finite numbers in the float range into `out`.
bool readFloats(const Json& v, float* out, std::size_t minCount, std::size_t maxCount,
                std::string& err);
// Writes `count` floats as a list of numbers.
void writeFloats(const float* values, std::size_t count, Json& out);

template <>
struct FieldCodec<Vector2> : PlainCodec<Vector2> {
    static std::string kind() { return "vector [x, y]"; }
    static bool read(Vector2& out, const Json& v, FieldContext&, std::string& err);
    static void write(Vector2 v, Json& out);
};

template <>
struct FieldCodec<Vector3> : PlainCodec<Vector3> {
    static std::string kind() { return "vector [x, y, z]"; }
    static bool read(Vector3& out, const Json& v, FieldContext&, std::string& err);
    static void write(Vector3 v, Json& out);
};

template <>
struct FieldCodec<Color> : PlainCodec<Color> {
    static std::string kind() { return "colour [r, g, b] or [r, g, b, a] or \"#rrggbb\""; }
    static bool read(Color& out, const Json& v, FieldContext&, std::string& err);
    static void write(Color c, Json& out);
};

// Reads an object path or null: `out` is the object (null for null); false with a message when
// the value is neither or no object has that path. `path` is the path as written.
bool readObjectPath(const Json& v, FieldContext& ctx, Object*& out, std::string& path,
                    std::string& err);
// The object's path, or null for none.
void writeObjectPath(const Object* o, Json& out);

template <>
struct FieldCodec<Ref<Object>> {
    static std::string kind() { return "object path"; }
    static bool read(Ref<Object>& out, const Json& v, FieldContext& ctx, std::string& err);
    static void write(const Ref<Object>& r, Json& out);
    static void copy(Ref<Object>& dst, const Ref<Object>& src, const CloneMap& map);
};

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static std::string kind() { return "path of an object with a " + componentTypeName(typeid(T)); }
    static bool read(Ref<T>& out, const Json& v, FieldContext& ctx, std::string& err) {
        Object* o = nullptr;
        std::string path;
        if (!readObjectPath(v, ctx, o, path, err)) return false;
        if (!o) return out.reset(), true;
        T* c = o->getComponent<T>();
        if (!c) {
            err = "object '" + path + "' has no " + componentTypeName(typeid(T));
            return false;
        }
        out = o->refTo(c);
        return true;
    }
    static void write(const Ref<T>& r, Json& out) {
        writeObjectPath(r ? &r->object() : nullptr, out);
    }
    static void copy(Ref<T>& dst, const Ref<T>& src, const CloneMap& map) {
        T* s = src.get();
        if (!s) return dst.reset();
        auto* remapped = dynamic_cast<T*>(remapComponent(s, map));
        dst = remapped ? remapped->object().refTo(remapped) : src;
    }
};

// A list read item by item: `resize(n)` once the list's length is known, then `item(i, value,
// error)` for each; an item's error comes back prefixed with its index ("/2: ...").
bool readList(const Json& v, const std::function<void(std::size_t)>& resize,
              const std::function<bool(std::size_t, const Json&, std::string&)>& item,
              std::string& err);
// A list of `count` items, each written by `item(i, slot)`.
void writeList(std::size_t count, const std::function<void(std::size_t, Json&)>& item, Json& out);

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string kind() { return "list of " + FieldCodec<T>::kind(); }
    static bool read(std::vector<T>& out, const Json& v, FieldContext& ctx, std::string& err) {
        std::vector<T> items;
        const bool ok = readList(
            v, [&](std::size_t n) { items.resize(n); },
            [&](std::size_t i, const Json& value, std::string& e) {
                T item{};
                if (!FieldCodec<T>::read(item, value, ctx, e)) return false;
                items[i] = std::move(item);
                return true;
            },
            err);
        if (ok) out = std::move(items);
        return ok;
    }
    static void write(const std::vector<T>& v, Json& out) {
        writeList(
            v.size(), [&](std::size_t i, Json& slot) { FieldCodec<T>::write(v[i], slot); }, out);
    }
    static void copy(std::vector<T>& dst, const std::vector<T>& src, const CloneMap& map) {
        dst.resize(src.size());
        for (std::size_t i = 0; i < src.size(); ++i) FieldCodec<T>::copy(dst[i], src[i], map);
    }
};

}  // namespace host
