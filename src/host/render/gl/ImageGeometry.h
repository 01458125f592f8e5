// The triangles of a UI image in its own rectangle: the whole rectangle, or the part a fill
// shows. Horizontal fills grow from the left edge, vertical ones from the bottom, radial ones
// from straight up, clockwise unless the image says otherwise; a whole image may have rounded
// corners. No GL here.
#pragma once

#include <vector>

#include "host/core/Math.h"
#include "host/ui/Image.h"

namespace host::gl {

struct ImageVertex {
    Vector2 p;   // in the image's own frame, y up
    Vector2 uv;  // v = 0 at the top row of the sprite
};

struct ImageShape {
    Rect rect;  // the widget's rectangle, y up
    ImageType type = ImageType::Simple;
    FillMethod method = FillMethod::Horizontal;
    bool clockwise = true;
    float fill = 1;
    bool preserveAspect = false;
    float spriteAspect = 0;  // width over height; 0: no sprite
    float cornerRadius = 0;  // whole images only
};

// Where the picture goes: the rectangle, or with preserveAspect the largest box of the
// sprite's proportions centred in it.
Rect imageDrawRect(const ImageShape& s);

// Appends triangles (three vertices each) to `out`.
void imageTriangles(const ImageShape& s, std::vector<ImageVertex>& out);

}  // namespace host::gl
