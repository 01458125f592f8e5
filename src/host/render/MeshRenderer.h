// A shape drawn with a colour and, optionally, a texture: one of the unit primitives, or a
// shape the renderer generates from a few numbers in the scene (a bevelled box, a wedge, a
// cone, a torus, a wheel, or a side profile extruded across a width).
#pragma once

#include <vector>

#include "host/core/EnumCodec.h"
#include "host/core/Registry.h"
#include "host/render/Renderer.h"
#include "host/render/Texture.h"

namespace host {

enum class PrimitiveShape {
    Cube,
    Sphere,
    Cylinder,
    Capsule,
    Plane,
    Quad,
    RoundedBox,
    Wedge,
    Cone,
    Torus,
    Wheel,
    Extrusion,
};

inline constexpr EnumNames<PrimitiveShape, 12> kPrimitiveShapeNames{{
    {PrimitiveShape::Cube, "cube"},
    {PrimitiveShape::Sphere, "sphere"},
    {PrimitiveShape::Cylinder, "cylinder"},
    {PrimitiveShape::Capsule, "capsule"},
    {PrimitiveShape::Plane, "plane"},
    {PrimitiveShape::Quad, "quad"},
    {PrimitiveShape::RoundedBox, "roundedBox"},
    {PrimitiveShape::Wedge, "wedge"},
    {PrimitiveShape::Cone, "cone"},
    {PrimitiveShape::Torus, "torus"},
    {PrimitiveShape::Wheel, "wheel"},
    {PrimitiveShape::Extrusion, "extrusion"},
}};

template <>
struct FieldCodec<PrimitiveShape> : EnumCodec<PrimitiveShape, kPrimitiveShapeNames> {};

// The extent of a generated shape in local units; every axis above 0.
struct ShapeSize : Vector3 {
    constexpr ShapeSize() : Vector3(1, 1, 1) {}
    constexpr ShapeSize(float x_, float y_, float z_) : Vector3(x_, y_, z_) {}
};

template <>
struct FieldCodec<ShapeSize> : PlainCodec<ShapeSize> {
    static std::string kind() { return "size [x, y, z], every axis above 0"; }
    static bool read(ShapeSize& out, const Json& v, FieldContext& ctx, std::string& err);
    static void write(ShapeSize v, Json& out) { FieldCodec<Vector3>::write(v, out); }
};

// An extrusion's side profile: points [z, y] (forward, up) going once around the outline,
// either way round. At least 3 points, no edge of zero length, no two edges crossing.
struct ShapeProfile {
    std::vector<Vector2> points;
    bool operator==(const ShapeProfile&) const = default;
};

template <>
struct FieldCodec<ShapeProfile> : PlainCodec<ShapeProfile> {
    static std::string kind() { return "profile: a list of at least 3 points [z, y]"; }
    static bool read(ShapeProfile& out, const Json& v, FieldContext& ctx, std::string& err);
    static void write(const ShapeProfile& p, Json& out) {
        FieldCodec<std::vector<Vector2>>::write(p.points, out);
    }
};

// What is wrong with a side profile as an outline, or empty when it is a simple polygon.
std::string profileProblem(const std::vector<Vector2>& points);

class MeshRenderer : public Renderer {
  public:
    PrimitiveShape shape = PrimitiveShape::Cube;
    TextureRef texture;  // none: the colour alone
    // The generated shapes only (the unit primitives ignore them):
    ShapeSize size;        // the shape's extent; an extrusion's width is size.x
    float bevel = 0.05f;   // edges cut back this far on bevelled boxes, wedges and extrusions
    ShapeProfile profile;  // the extrusion's outline
    // Light of its own, added after the sun, the sky and the shadows (a texture tints it):
    // black for none. With a pulse (cycles per second) it breathes between 70 % and full.
    Color emissive = Color::black();
    float pulse = 0;
    // Metres of a face that one copy of the texture covers, across and up (on a top face:
    // across and along z); 0 stretches the texture once over the face that way. A road's
    // markings repeat along its length, a facade's windows floor by floor from the ground.
    Vector2 tileSize{0, 0};

    // Unit shapes centred on the object: cube, sphere 1 across; cylinder and capsule 1 across
    // and 2 tall; plane 10 x 10 in x-z; quad 1 x 1 in x-y.
    static Vector3 shapeSize(PrimitiveShape s);
    static bool isGenerated(PrimitiveShape s) { return s >= PrimitiveShape::RoundedBox; }
    // The box around the shape's vertices in the object's own space.
    void localBox(Vector3& lo, Vector3& hi) const;
    Bounds bounds() const override;
    // The emissive colour at `seconds` into the level, the pulse applied.
    Color emissiveAt(double seconds) const;
    // Copies of the texture across each kind of face of this renderer at a world scale:
    // faces facing x, y (as v) and z, faces facing y along z (as v). 1 where not tiled.
    struct Repeats {
        float x = 1, y = 1, zAcross = 1, zAlong = 1;  // x and zAcross as u, y and zAlong as v
    };
    Repeats textureRepeats(Vector3 worldScale) const;

    static void bind(Binder<MeshRenderer>& b);
};

}  // namespace host
