// A field kind for enumerations: scene data writes the value's name ("cube"), or its number.
#pragma once

#include <array>
#include <string>
#include <utility>

#include "host/core/FieldCodec.h"

namespace host {

template <class E, std::size_t N>
using EnumNames = std::array<std::pair<E, const char*>, N>;

// Use as `template <> struct FieldCodec<Shape> : EnumCodec<Shape, kShapeNames> {};`.
template <class E, const auto& Names>
struct EnumCodec : PlainCodec<E> {
    static std::string kind() {
        std::string k = "one of";
        for (std::size_t i = 0; i < Names.size(); ++i)
            k += std::string(i ? ", " : " ") + "\"" + Names[i].second + "\"";
        return k;
    }
    static bool read(E& out, const Json& v, FieldContext&, std::string& err) {
        for (const auto& [value, name] : Names) {
            if ((v.is_string() && v.get<std::string>() == name) ||
                (v.is_number_integer() && v.get<long long>() == static_cast<long long>(value))) {
                out = value;
                return true;
            }
        }
        err = "expected " + kind();
        return false;
    }
    static Json write(E v) {
        for (const auto& [value, name] : Names)
            if (value == v) return name;
        return static_cast<long long>(v);
    }
    static const char* name(E v) {
        for (const auto& [value, n] : Names)
            if (value == v) return n;
        return "?";
    }
};

}  // namespace host
