// A field kind for enumerations: scene data writes the value's name ("cube"), or its number.
#pragma once

#include <array>
#include <span>
#include <string>
#include <utility>

#include "host/core/FieldCodec.h"

namespace host {

template <class E, std::size_t N>
using EnumNames = std::array<std::pair<E, const char*>, N>;

struct EnumName {
    long long value;
    const char* name;
};
// The value whose name or number `v` holds, the first in `names` that matches; false when none.
bool readEnumValue(const Json& v, std::span<const EnumName> names, long long& out);
// The value's name, or its number when it has none.
void writeEnumValue(long long value, std::span<const EnumName> names, Json& out);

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
        long long value = 0;
        if (!readEnumValue(v, untyped, value)) return err = "expected " + kind(), false;
        out = static_cast<E>(value);
        return true;
    }
    static void write(E v, Json& out) { writeEnumValue(static_cast<long long>(v), untyped, out); }
    static const char* name(E v) {
        for (const auto& [value, n] : Names)
            if (value == v) return n;
        return "?";
    }

  private:
    static constexpr auto untyped = [] {
        std::array<EnumName, std::tuple_size_v<std::remove_cvref_t<decltype(Names)>>> a{};
        for (std::size_t i = 0; i < a.size(); ++i)
            a[i] = {static_cast<long long>(Names[i].first), Names[i].second};
        return a;
    }();
};

}  // namespace host
