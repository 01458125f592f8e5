// Mesh renderer state, bounds and the checks of generated shapes' scene data.
#include "host/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "host/core/Object.h"

namespace host {

// Holds what a mesh renderer works out from its scene fields: its local and world box, its glow at
// a given time and how often its texture repeats. Sizes and extrusion outlines are validated as
// they are read, so a bad value is refused with a message instead of reaching the component. The
// box code branches on whether the shape is a fixed primitive or a generated one, and bounds
// builds on that box.
HOST_REGISTER_COMPONENT(MeshRenderer, "MeshRenderer");

namespace {

float crossZ(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Whether segments pq and rs share a point (touching counts).
bool segmentsMeet(Vector2 p, Vector2 q, Vector2 r, Vector2 s) {
    // Each value tells which side of one segment an end of the other lies on. Opposite strict
    // signs in both pairs mean a proper crossing; a zero means an end lies on the other's line and
    // is left to the range test below.
    const float d1 = crossZ(q - p, r - p), d2 = crossZ(q - p, s - p);
    const float d3 = crossZ(s - r, p - r), d4 = crossZ(s - r, q - r);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    auto on = [](Vector2 a, Vector2 b, Vector2 c, float d) {  // c on segment ab, given collinear
        return d == 0 && std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) &&
               std::min(a.y, b.y) <= c.y && c.y <= std::max(a.y, b.y);
    };
    // Catches touching and overlapping segments. With p (0,0), q (2,0), r (1,0), s (1,1), d1 is 0
    // and r lies between p and q, so they meet although no signs are opposite.
    return on(p, q, r, d1) || on(p, q, s, d2) || on(r, s, p, d3) || on(r, s, q, d4);
}

}  // namespace

// Checks run from cheap to costly and the first problem found is returned. The crossing test
// compares each pair of edges, so its time grows with the square of the point count.
std::string profileProblem(const std::vector<Vector2>& points) {
    const std::size_t n = points.size();
    if (n < 3) return "a profile needs at least 3 points, found " + std::to_string(n);
    for (std::size_t i = 0; i < n; ++i)
        if ((points[(i + 1) % n] - points[i]).magnitude() < 1e-4f)
            return "points " + std::to_string(i) + " and " + std::to_string((i + 1) % n) +
                   " are the same: an edge of zero length";
    // Starting j at i + 2 skips the next edge, which shares a point with edge i and would always
    // count as meeting it.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (segmentsMeet(points[i], points[(i + 1) % n], points[j], points[(j + 1) % n]))
                return "the outline crosses itself: edge " + std::to_string(i) + "-" +
                       std::to_string((i + 1) % n) + " meets edge " + std::to_string(j) + "-" +
                       std::to_string((j + 1) % n);
        }
    // The sum is twice the signed area, its sign giving the winding, so the absolute value accepts
    // either direction. The triangle (0,0), (1,0), (0,1) gives 1. Three points on a line have no
    // non-neighbouring edges to compare and are caught only here.
    float area = 0;
    for (std::size_t i = 0; i < n; ++i) area += crossZ(points[i], points[(i + 1) % n]);
    if (std::abs(area) < 1e-6f) return "the outline encloses no area";
    return {};
}

bool FieldCodec<ShapeSize>::read(ShapeSize& out, const Json& v, FieldContext& ctx,
                                 std::string& err) {
    Vector3 s;
    if (!FieldCodec<Vector3>::read(s, v, ctx, err)) return false;
    // Written as a negated "above 0" so that NaN, which fails every comparison, is refused too.
    // The output keeps its old value on failure.
    if (!(s.x > 0 && s.y > 0 && s.z > 0))
        return err = "every axis of a size must be above 0 (an extrusion's width is x)", false;
    out = {s.x, s.y, s.z};
    return true;
}

bool FieldCodec<ShapeProfile>::read(ShapeProfile& out, const Json& v, FieldContext& ctx,
                                    std::string& err) {
    std::vector<Vector2> points;
    if (!FieldCodec<std::vector<Vector2>>::read(points, v, ctx, err)) return false;
    // The points are read into a local list first, so a refused outline leaves the output
    // unchanged.
    if (std::string problem = profileProblem(points); !problem.empty())
        return err = std::move(problem), false;
    out.points = std::move(points);
    return true;
}

void MeshRenderer::bind(Binder<MeshRenderer>& b) {
    b.field("shape", &MeshRenderer::shape)
        .field("color", &MeshRenderer::color)
        .field("layer", &MeshRenderer::layer)
        .field("texture", &MeshRenderer::texture)
        .field("size", &MeshRenderer::size)
        .field("bevel", &MeshRenderer::bevel)
        .field("profile", &MeshRenderer::profile)
        .field("emissive", &MeshRenderer::emissive)
        .field("pulse", &MeshRenderer::pulse)
        .field("tileSize", &MeshRenderer::tileSize);
}

Color MeshRenderer::emissiveAt(double seconds) const {
    if (pulse == 0) return emissive;
    // Only the fraction of the cycle goes on to the cosine. With pulse 2 at 0.25 seconds the cycle
    // is 0.5, the cosine -1 and k 0.7; at 0 seconds k is 1. Alpha is not scaled.
    const double cycle = std::fmod(seconds * double(pulse), 1.0);
    const auto k = float(0.85 + 0.15 * std::cos(2 * 3.14159265358979 * cycle));
    return {emissive.r * k, emissive.g * k, emissive.b * k, emissive.a};
}

Vector3 MeshRenderer::shapeSize(PrimitiveShape s) {
    switch (s) {
        case PrimitiveShape::Cube:
            return {1, 1, 1};
        case PrimitiveShape::Sphere:
            return {1, 1, 1};
        case PrimitiveShape::Cylinder:
            return {1, 2, 1};
        case PrimitiveShape::Capsule:
            return {1, 2, 1};
        case PrimitiveShape::Plane:
            return {10, 0, 10};
        case PrimitiveShape::Quad:
            return {1, 1, 0};
        default:
            return {1, 1, 1};
    }
}

void MeshRenderer::localBox(Vector3& lo, Vector3& hi) const {
    const Vector3 half = (isGenerated(shape) ? Vector3(size) : shapeSize(shape)) * 0.5f;
    lo = -half, hi = half;
    // An extrusion without a valid outline draws nothing: its box is the width alone.
    if (shape != PrimitiveShape::Extrusion || profile.points.size() < 3) return;
    // A profile point is [z, y], so its x member feeds z here. The range starts from the first
    // point, not from 0, because an outline need not surround the origin: z values 2 and 3 must
    // give 2 to 3.
    lo.y = hi.y = profile.points[0].y;
    lo.z = hi.z = profile.points[0].x;
    for (const Vector2& p : profile.points) {
        lo.y = std::min(lo.y, p.y), hi.y = std::max(hi.y, p.y);
        lo.z = std::min(lo.z, p.x), hi.z = std::max(hi.z, p.x);
    }
}

MeshRenderer::Repeats MeshRenderer::textureRepeats(Vector3 worldScale) const {
    const Vector3 e = shapeSize(shape);
    // A negative scale mirrors the shape but must not give a negative repeat count, hence the
    // absolute values.
    const float wx = std::fabs(e.x * worldScale.x), wy = std::fabs(e.y * worldScale.y),
                wz = std::fabs(e.z * worldScale.z);
    const auto across = [&](float metres) { return tileSize.x > 0 ? metres / tileSize.x : 1.0f; };
    const auto up = [&](float metres) { return tileSize.y > 0 ? metres / tileSize.y : 1.0f; };
    switch (shape) {
        case PrimitiveShape::Cylinder:
        case PrimitiveShape::Capsule:
        case PrimitiveShape::Sphere: {
            // Round shapes wrap the texture around them: across is the way round.
            const float around = kPi * 0.5f * (wx + wz);
            return {across(around), up(wy), across(around), up(wy)};
        }
        default:
            // A plane at scale 1 is 10 by 10, so a tileSize of (2, 5) gives 5 copies across and 2
            // along z.
            return {across(wx), up(wy), across(wz), up(wz)};
    }
}

Bounds MeshRenderer::bounds() const {
    Vector3 lo, hi;
    localBox(lo, hi);
    return Bounds::around(transform(), lo, hi);
}

}  // namespace host
