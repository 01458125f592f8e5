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
    // Light of its own, added after the sun, the sky and the shadows: black for none. With a
    // pulse (cycles per second) it breathes between 70 % and full strength.
    Color emissive = Color::black();
    float pulse = 0;

    // Unit shapes centred on the object: cube, sphere 1 across; cylinder and capsule 1 across
    // and 2 tall; plane 10 x 10 in x-z; quad 1 x 1 in x-y.
    static Vector3 shapeSize(PrimitiveShape s);
    Bounds bounds() const override;
    // The emissive colour at `seconds` into the level, the pulse applied.
    Color emissiveAt(double seconds) const;

    static void bind(Binder<MeshRenderer>& b);
};

}  // namespace host
