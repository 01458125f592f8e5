// Primitive shape geometry: cube faces, latitude-longitude spheres, capped cylinders, capsules
// and flat plane and quad.
#include "host/render/gl/Primitives.h"

#include <cmath>

namespace host::gl {

namespace {

constexpr int kSegments = 24;  // around the y axis
constexpr int kRings = 16;     // pole to pole on a sphere

void addVertex(MeshGeometry& g, Vector3 p, Vector3 n, float u, float v) {
    g.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, u, v});
}

// Two triangles over four vertices given in order around the face.
void addFace(MeshGeometry& g, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    g.indices.insert(g.indices.end(), {a, b, c, a, c, d});
}

void cube(MeshGeometry& g) {
    // For each face: its normal and two axes spanning it (u right, v up as seen from outside).
    struct Face {
        Vector3 n, u, v;
    };
    const Face faces[6] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    for (const Face& f : faces) {
        auto base = static_cast<std::uint32_t>(g.vertices.size());
        const Vector3 c = f.n * 0.5f;
        addVertex(g, c - f.u * 0.5f - f.v * 0.5f, f.n, 0, 1);
        addVertex(g, c + f.u * 0.5f - f.v * 0.5f, f.n, 1, 1);
        addVertex(g, c + f.u * 0.5f + f.v * 0.5f, f.n, 1, 0);
        addVertex(g, c - f.u * 0.5f + f.v * 0.5f, f.n, 0, 0);
        addFace(g, base, base + 1, base + 2, base + 3);
    }
}

// A band of rings around the y axis: ring r at height ys[r] with radius rs[r], normals ns[r]
// (radial part scaled by nr[r], y part ny[r]).
void lathe(MeshGeometry& g, int rings, const float* ys, const float* rs, const float* nr,
           const float* ny, float v0, float v1) {
    auto base = static_cast<std::uint32_t>(g.vertices.size());
    for (int r = 0; r < rings; ++r) {
        const float v = v0 + (v1 - v0) * float(r) / float(rings - 1);
        for (int s = 0; s <= kSegments; ++s) {
            const float a = 2 * kPi * float(s) / kSegments;
            const float cx = std::sin(a), cz = -std::cos(a);
            addVertex(g, {cx * rs[r], ys[r], cz * rs[r]}, Vector3{cx * nr[r], ny[r], cz * nr[r]},
                      float(s) / kSegments, v);
        }
    }
    const std::uint32_t row = kSegments + 1;
    for (int r = 0; r + 1 < rings; ++r)
        for (std::uint32_t s = 0; s < kSegments; ++s) {
            const std::uint32_t a = base + std::uint32_t(r) * row + s;
            addFace(g, a, a + 1, a + row + 1, a + row);
        }
}

// Rings of a sphere about (0, centreY, 0) from latitude latTop down to latBottom (radians).
void sphere(MeshGeometry& g, float centreY, float radius, int rings, float v0, float v1,
            float latTop, float latBottom) {
    std::vector<float> ys, rs, nr, ny;
    for (int r = 0; r < rings; ++r) {
        const float lat = latTop + (latBottom - latTop) * float(r) / float(rings - 1);
        const float c = std::cos(lat), s = std::sin(lat);
        ys.push_back(centreY + s * radius);
        rs.push_back(c * radius);
        nr.push_back(c);
        ny.push_back(s);
    }
    lathe(g, rings, ys.data(), rs.data(), nr.data(), ny.data(), v0, v1);
}

void disc(MeshGeometry& g, float y, float radius, float ny) {
    auto centre = static_cast<std::uint32_t>(g.vertices.size());
    addVertex(g, {0, y, 0}, {0, ny, 0}, 0.5f, 0.5f);
    for (int s = 0; s <= kSegments; ++s) {
        const float a = 2 * kPi * float(s) / kSegments;
        const float cx = std::sin(a), cz = -std::cos(a);
        addVertex(g, {cx * radius, y, cz * radius}, {0, ny, 0}, 0.5f + cx * 0.5f, 0.5f - cz * 0.5f);
    }
    for (std::uint32_t s = 0; s < kSegments; ++s)
        g.indices.insert(g.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
}

void cylinder(MeshGeometry& g) {
    const float ys[2] = {1, -1}, rs[2] = {0.5f, 0.5f}, nr[2] = {1, 1}, ny[2] = {0, 0};
    lathe(g, 2, ys, rs, nr, ny, 0, 1);
    disc(g, 1, 0.5f, 1);
    disc(g, -1, 0.5f, -1);
}

void quadIn(MeshGeometry& g, Vector3 c, Vector3 u, Vector3 v, Vector3 n) {
    auto base = static_cast<std::uint32_t>(g.vertices.size());
    addVertex(g, c - u - v, n, 0, 1);
    addVertex(g, c + u - v, n, 1, 1);
    addVertex(g, c + u + v, n, 1, 0);
    addVertex(g, c - u + v, n, 0, 0);
    addFace(g, base, base + 1, base + 2, base + 3);
}

}  // namespace

MeshGeometry primitiveGeometry(PrimitiveShape shape) {
    MeshGeometry g;
    switch (shape) {
        case PrimitiveShape::Cube:
            cube(g);
            break;
        case PrimitiveShape::Sphere:
            sphere(g, 0, 0.5f, kRings + 1, 0, 1, kPi / 2, -kPi / 2);
            break;
        case PrimitiveShape::Cylinder:
            cylinder(g);
            break;
        case PrimitiveShape::Capsule:
            // Hemispheres of radius 0.5 on a body from y -0.5 to 0.5: 2 tall in all.
            sphere(g, 0.5f, 0.5f, kRings / 2 + 1, 0, 0.25f, kPi / 2, 0);
            {
                const float ys[2] = {0.5f, -0.5f}, rs[2] = {0.5f, 0.5f}, nr[2] = {1, 1},
                            ny[2] = {0, 0};
                lathe(g, 2, ys, rs, nr, ny, 0.25f, 0.75f);
            }
            sphere(g, -0.5f, 0.5f, kRings / 2 + 1, 0.75f, 1, 0, -kPi / 2);
            break;
        case PrimitiveShape::Plane:
            quadIn(g, {0, 0, 0}, {5, 0, 0}, {0, 0, 5}, {0, 1, 0});
            break;
        case PrimitiveShape::Quad:
            // Faces -z: towards a camera that looks along +z at it.
            quadIn(g, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
            break;
    }
    return g;
}

}  // namespace host::gl
