// How each kind of behaviour field is read from scene data, written back (dumps, checks) and
// copied when a template object is spawned. Other host modules add codecs for their own types.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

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

template <class T, class Enable = void>
struct FieldCodec;

template <class T>
struct PlainCodec {
    static void copy(T& dst, const T& src, const CloneMap&) { dst = src; }
};

template <>
struct FieldCodec<bool> : PlainCodec<bool> {
    static std::string kind() { return "boolean"; }
    static bool read(bool& out, const Json& v, FieldContext&, std::string& err) {
        if (!v.is_boolean()) return err = "expected a boolean", false;
        out = v.get<bool>();
        return true;
    }
    static Json write(bool v) { return v; }
};

template <>
struct FieldCodec<int> : PlainCodec<int> {
    static std::string kind() { return "integer"; }
    static bool read(int& out, const Json& v, FieldContext&, std::string& err) {
        if (v.is_number_integer() || v.is_number_unsigned()) {
            auto i = v.get<long long>();
            if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
                return err = "integer out of the 32-bit range", false;
            out = static_cast<int>(i);
            return true;
        }
        if (v.is_number_float()) {
            double d = v.get<double>();
            if (d == std::floor(d) && std::fabs(d) < 2147483648.0) {
                out = static_cast<int>(d);
                return true;
            }
        }
        return err = "expected an integer", false;
    }
    static Json write(int v) { return v; }
};

template <>
struct FieldCodec<float> : PlainCodec<float> {
    static std::string kind() { return "number"; }
    static bool read(float& out, const Json& v, FieldContext&, std::string& err) {
        if (!v.is_number()) return err = "expected a number", false;
        double d = v.get<double>();
        if (!std::isfinite(d)) return err = "expected a finite number", false;
        if (std::fabs(d) > std::numeric_limits<float>::max())
            return err = "out of range for a float", false;
        out = static_cast<float>(d);
        return true;
    }
    // The shortest decimal that reads back as the same float: 0.1f dumps as 0.1.
    static Json write(float v) {
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);  // a double, for JSON
    }
};

template <>
struct FieldCodec<std::string> : PlainCodec<std::string> {
    static std::string kind() { return "text"; }
    static bool read(std::string& out, const Json& v, FieldContext&, std::string& err) {
        if (!v.is_string()) return err = "expected a text", false;
        out = v.get<std::string>();
        return true;
    }
    static Json write(const std::string& v) { return v; }
};

bool readFloats(const Json& v, float* out, std::size_t minCount, std::size_t maxCount,
                std::string& err);

template <>
struct FieldCodec<Vector2> : PlainCodec<Vector2> {
    static std::string kind() { return "vector [x, y]"; }
    static bool read(Vector2& out, const Json& v, FieldContext&, std::string& err) {
        float f[2];
        if (!readFloats(v, f, 2, 2, err)) return false;
        out = {f[0], f[1]};
        return true;
    }
    static Json write(Vector2 v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vector3> : PlainCodec<Vector3> {
    static std::string kind() { return "vector [x, y, z]"; }
    static bool read(Vector3& out, const Json& v, FieldContext&, std::string& err) {
        float f[3];
        if (!readFloats(v, f, 3, 3, err)) return false;
        out = {f[0], f[1], f[2]};
        return true;
    }
    static Json write(Vector3 v) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldCodec<Color> : PlainCodec<Color> {
    static std::string kind() { return "colour [r, g, b] or [r, g, b, a] or \"#rrggbb\""; }
    static bool read(Color& out, const Json& v, FieldContext&, std::string& err);
    static Json write(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }
};

template <>
struct FieldCodec<Ref<Object>> {
    static std::string kind() { return "object path"; }
    static bool read(Ref<Object>& out, const Json& v, FieldContext& ctx, std::string& err) {
        if (v.is_null()) return out.reset(), true;
        if (!v.is_string()) return err = "expected an object path or null", false;
        Object* o = ctx.resolveObject ? ctx.resolveObject(v.get<std::string>()) : nullptr;
        if (!o) return err = "no object at path '" + v.get<std::string>() + "'", false;
        out = o->ref();
        return true;
    }
    static Json write(const Ref<Object>& r) { return r ? Json(r->path()) : Json(); }
    static void copy(Ref<Object>& dst, const Ref<Object>& src, const CloneMap& map) {
        auto it = src ? map.find(src.get()) : map.end();
        dst = it != map.end() ? it->second->ref() : src;
    }
};

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static std::string kind() { return "path of an object with a " + componentTypeName(typeid(T)); }
    static bool read(Ref<T>& out, const Json& v, FieldContext& ctx, std::string& err) {
        if (v.is_null()) return out.reset(), true;
        if (!v.is_string()) return err = "expected an object path or null", false;
        const std::string path = v.get<std::string>();
        Object* o = ctx.resolveObject ? ctx.resolveObject(path) : nullptr;
        if (!o) return err = "no object at path '" + path + "'", false;
        T* c = o->getComponent<T>();
        if (!c) {
            err = "object '" + path + "' has no " + componentTypeName(typeid(T));
            return false;
        }
        out = o->refTo(c);
        return true;
    }
    static Json write(const Ref<T>& r) { return r ? Json(r->object().path()) : Json(); }
    static void copy(Ref<T>& dst, const Ref<T>& src, const CloneMap& map) {
        T* s = src.get();
        if (!s) return dst.reset();
        auto* remapped = dynamic_cast<T*>(remapComponent(s, map));
        dst = remapped ? remapped->object().refTo(remapped) : src;
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string kind() { return "list of " + FieldCodec<T>::kind(); }
    static bool read(std::vector<T>& out, const Json& v, FieldContext& ctx, std::string& err) {
        if (!v.is_array()) return err = "expected a list", false;
        std::vector<T> items(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            T item{};
            if (!FieldCodec<T>::read(item, v[i], ctx, err)) {
                err = "/" + std::to_string(i) + ": " + err;
                return false;
            }
            items[i] = std::move(item);
        }
        out = std::move(items);
        return true;
    }
    static Json write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& item : v) a.push_back(FieldCodec<T>::write(item));
        return a;
    }
    static void copy(std::vector<T>& dst, const std::vector<T>& src, const CloneMap& map) {
        dst.resize(src.size());
        for (std::size_t i = 0; i < src.size(); ++i) FieldCodec<T>::copy(dst[i], src[i], map);
    }
};

}  // namespace host
