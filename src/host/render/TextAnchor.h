// Where a text sits relative to its position (3D text) or inside its rectangle (UI text).
#pragma once

#include "host/core/Math.h"
#include "host/core/EnumCodec.h"

namespace host {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

inline constexpr EnumNames<TextAnchor, 9> kTextAnchorNames{{
    {TextAnchor::UpperLeft, "upperLeft"},
    {TextAnchor::UpperCenter, "upperCenter"},
    {TextAnchor::UpperRight, "upperRight"},
    {TextAnchor::MiddleLeft, "middleLeft"},
    {TextAnchor::MiddleCenter, "middleCenter"},
    {TextAnchor::MiddleRight, "middleRight"},
    {TextAnchor::LowerLeft, "lowerLeft"},
    {TextAnchor::LowerCenter, "lowerCenter"},
    {TextAnchor::LowerRight, "lowerRight"},
}};

template <>
struct FieldCodec<TextAnchor> : EnumCodec<TextAnchor, kTextAnchorNames> {};

// The anchor as a fraction of the text block: (0, 0) bottom-left, (1, 1) top-right.
inline Vector2 anchorFraction(TextAnchor a) {
    int i = static_cast<int>(a);
    return {(i % 3) * 0.5f, 1.0f - (i / 3) * 0.5f};
}

}  // namespace host
