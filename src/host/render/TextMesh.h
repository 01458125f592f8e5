// Text drawn in the world (3D text): the countdown, the cash, the mission descriptions.
#pragma once

#include <string>

#include "host/core/Registry.h"
#include "host/render/Renderer.h"
#include "host/render/TextAnchor.h"

namespace host {

enum class TextAlignment { Left, Center, Right };

inline constexpr EnumNames<TextAlignment, 3> kTextAlignmentNames{{
    {TextAlignment::Left, "left"},
    {TextAlignment::Center, "center"},
    {TextAlignment::Right, "right"},
}};

template <>
struct FieldCodec<TextAlignment> : EnumCodec<TextAlignment, kTextAlignmentNames> {};

class TextMesh : public Renderer {
  public:
    std::string text;  // "\n" breaks lines
    float characterSize = 1;
    int fontSize = 0;  // 0: the font's own size
    float lineSpacing = 1;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;

    static constexpr int kDefaultFontSize = 13;
    // World height of one line: the font size in tenths of a unit, times the character size.
    float lineHeight() const;
    int lineCount() const;
    // An estimate from a fixed character width (half the line height); the window back end
    // measures with the real font.
    Bounds bounds() const override;

    static void bind(Binder<TextMesh>& b);
};

}  // namespace host
