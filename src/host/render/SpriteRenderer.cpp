// Sprite renderer state and bounds.
#include "host/render/SpriteRenderer.h"

#include <utility>

#include "host/core/Object.h"

namespace host {

// Exposes the sprite renderer's fields to scene data and derives its world bounds from the
// sprite's size, pivot and flips.
HOST_REGISTER_COMPONENT(SpriteRenderer, "SpriteRenderer");

void SpriteRenderer::bind(Binder<SpriteRenderer>& b) {
    b.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("layer", &SpriteRenderer::layer)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("sortingOrder", &SpriteRenderer::sortingOrder);
}

Bounds SpriteRenderer::bounds() const {
    // Without a sprite the box has no size and sits at the object's position.
    if (!sprite) return {transform().position(), {}};
    Vector2 size = sprite->size();
    Vector2 pivot = sprite->pivot;
    // Flipping mirrors the picture about the pivot.
    float left = -pivot.x * size.x, right = (1 - pivot.x) * size.x;
    float bottom = -pivot.y * size.y, top = (1 - pivot.y) * size.y;
    // Negates and swaps the two edges, keeping left below right: -1 and 3 become -3 and 1.
    if (flipX) left = -std::exchange(right, -left);
    if (flipY) bottom = -std::exchange(top, -bottom);
    return Bounds::around(transform(), {left, bottom, 0}, {right, top, 0});
}

}  // namespace host
