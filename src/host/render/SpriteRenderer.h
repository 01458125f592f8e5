// A sprite drawn in the world, facing -z, sized by its pixels per unit and the transform.
#pragma once

#include "host/core/Registry.h"
#include "host/render/Renderer.h"
#include "host/render/Sprite.h"

namespace host {

class SpriteRenderer : public Renderer {
  public:
    SpriteRef sprite;  // none: nothing is drawn
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;  // higher draws over lower

    // The sprite's rectangle through the transform; a point at the position without a sprite.
    Bounds bounds() const override;

    static void bind(Binder<SpriteRenderer>& b);
};

}  // namespace host
