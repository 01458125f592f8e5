// 3D text state and its estimated bounds.
#include "host/render/TextMesh.h"

#include <algorithm>

#include "host/core/Object.h"

namespace host {

// Registers a text component and estimates its size from the string alone, without a font. The
// line height feeds both width and height, and the anchor then shifts the box relative to the
// transform's origin.
HOST_REGISTER_COMPONENT(TextMesh, "TextMesh");

void TextMesh::bind(Binder<TextMesh>& b) {
    b.field("text", &TextMesh::text)
        .field("characterSize", &TextMesh::characterSize)
        .field("fontSize", &TextMesh::fontSize)
        .field("lineSpacing", &TextMesh::lineSpacing)
        .field("color", &TextMesh::color)
        .field("layer", &TextMesh::layer)
        .field("anchor", &TextMesh::anchor)
        .field("alignment", &TextMesh::alignment);
}

// A font size of zero or less falls back to 13, so the default fields give 1 * 13 * 0.1 = 1.3.
float TextMesh::lineHeight() const {
    return characterSize * static_cast<float>(fontSize > 0 ? fontSize : kDefaultFontSize) * 0.1f;
}

// Empty text counts as one line, and a trailing newline adds another.
int TextMesh::lineCount() const {
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

Bounds TextMesh::bounds() const {
    std::size_t longest = 0, run = 0;
    for (char c : text) {
        if (c == '\n') {
            run = 0;
            continue;
        }
        // Count code points, not bytes, so that accented letters are one character wide.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) longest = std::max(longest, ++run);
    }
    float h = lineHeight();
    float width = static_cast<float>(longest) * h * 0.5f;
    float height = h * (1 + (lineCount() - 1) * lineSpacing);
    // With default fields, two lines of at most two characters give a box 1.3 wide and 2.6 high,
    // with y from -2.6 to 0.
    Vector2 a = anchorFraction(anchor);
    Vector3 lo{-a.x * width, -a.y * height, 0};
    return Bounds::around(transform(), lo, lo + Vector3{width, height, 0});
}

}  // namespace host
