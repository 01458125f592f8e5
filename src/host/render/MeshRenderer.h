// A primitive shape drawn with a colour and, optionally, a texture.
#pragma once

#include "host/core/EnumCodec.h"
#include "host/core/Registry.h"
#include "host/render/Renderer.h"
#include "host/render/Texture.h"

namespace host {

enum class PrimitiveShape { Cube, Sphere, Cylinder, Capsule, Plane, Quad };

inline constexpr EnumNames<PrimitiveShape, 6> kPrimitiveShapeNames{{
    {PrimitiveShape::Cube, "cube"},
    {PrimitiveShape::Sphere, "sphere"},
    {PrimitiveShape::Cylinder, "cylinder"},
    {PrimitiveShape::Capsule, "capsule"},
    {PrimitiveShape::Plane, "plane"},
    {PrimitiveShape::Quad, "quad"},
}};

template <>
struct FieldCodec<PrimitiveShape> : EnumCodec<PrimitiveShape, kPrimitiveShapeNames> {};

class MeshRenderer : public Renderer {
  public:
    PrimitiveShape shape = PrimitiveShape::Cube;
    TextureRef texture;  // none: the colour alone
    // Metres of a face that one copy of the texture covers, across and up (on a top face:
    // across and along z); 0 stretches the texture once over the face that way. A road's
    // markings repeat along its length, a facade's windows floor by floor from the ground.
    Vector2 tileSize{0, 0};

    // Unit shapes centred on the object: cube, sphere 1 across; cylinder and capsule 1 across
    // and 2 tall; plane 10 x 10 in x-z; quad 1 x 1 in x-y.
    static Vector3 shapeSize(PrimitiveShape s);
    Bounds bounds() const override;
    // Copies of the texture across each kind of face of this renderer at a world scale:
    // faces facing x, y (as v) and z, faces facing y along z (as v). 1 where not tiled.
    struct Repeats {
        float x = 1, y = 1, zAcross = 1, zAlong = 1;  // x and zAcross as u, y and zAlong as v
    };
    Repeats textureRepeats(Vector3 worldScale) const;

    static void bind(Binder<MeshRenderer>& b);
};

}  // namespace host
