// Shape geometry: cube faces, latitude-longitude spheres, capped cylinders, capsules, flat plane
// and quad, and the generated shapes: profiles extruded with bevelled edges (bevelled boxes and
// wedges are such profiles too), cones, tori and wheels turned about their axle.
#include "host/render/gl/Primitives.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace host::gl {

namespace {

// Each level of detail cuts round shapes into fewer sides (multiples of 4 keep the shape
// touching its box on every side). A coarser mesh is drawn only from where it is nowhere further
// than kMostPixelsOff from the full one (MeshCatalog::addLevels).
struct Cuts {
    int around;  // sides about the axis
    int rings;   // bands pole to pole on a sphere
    int tube;    // sides around a torus's tube
};
constexpr Cuts kCuts[] = {{24, 16, 12}, {12, 8, 8}, {8, 4, 8}};
constexpr float kMostPixelsOff = 0.5f;
constexpr int kWheelSides = 12, kFarWheelSides = 8;
constexpr float kSpokeWidth = 0.12f;  // of the wheel's radius

Cuts cutsOf(Detail d) {
    return kCuts[int(d)];
}

void addVertex(MeshGeometry& g, Vector3 p, Vector3 n, float u, float v, float shade = 1) {
    g.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, u, v, shade});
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
           const float* ny, float v0, float v1, int segments) {
    auto base = static_cast<std::uint32_t>(g.vertices.size());
    for (int r = 0; r < rings; ++r) {
        const float v = v0 + (v1 - v0) * float(r) / float(rings - 1);
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * kPi * float(s) / float(segments);
            const float cx = std::sin(a), cz = -std::cos(a);
            addVertex(g, {cx * rs[r], ys[r], cz * rs[r]}, Vector3{cx * nr[r], ny[r], cz * nr[r]},
                      float(s) / float(segments), v);
        }
    }
    const auto row = std::uint32_t(segments + 1);
    for (int r = 0; r + 1 < rings; ++r)
        for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s) {
            const std::uint32_t a = base + std::uint32_t(r) * row + s;
            addFace(g, a, a + 1, a + row + 1, a + row);
        }
}

// Rings of a sphere about (0, centreY, 0) from latitude latTop down to latBottom (radians).
void sphere(MeshGeometry& g, float centreY, float radius, int rings, float v0, float v1,
            float latTop, float latBottom, int segments) {
    std::vector<float> ys, rs, nr, ny;
    for (int r = 0; r < rings; ++r) {
        const float lat = latTop + (latBottom - latTop) * float(r) / float(rings - 1);
        const float c = std::cos(lat), s = std::sin(lat);
        ys.push_back(centreY + s * radius);
        rs.push_back(c * radius);
        nr.push_back(c);
        ny.push_back(s);
    }
    lathe(g, rings, ys.data(), rs.data(), nr.data(), ny.data(), v0, v1, segments);
}

void disc(MeshGeometry& g, float y, float radius, float ny, int segments) {
    auto centre = static_cast<std::uint32_t>(g.vertices.size());
    addVertex(g, {0, y, 0}, {0, ny, 0}, 0.5f, 0.5f);
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * float(s) / float(segments);
        const float cx = std::sin(a), cz = -std::cos(a);
        addVertex(g, {cx * radius, y, cz * radius}, {0, ny, 0}, 0.5f + cx * 0.5f, 0.5f - cz * 0.5f);
    }
    for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s)
        g.indices.insert(g.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
}

void cylinder(MeshGeometry& g, Cuts cuts) {
    const float ys[2] = {1, -1}, rs[2] = {0.5f, 0.5f}, nr[2] = {1, 1}, ny[2] = {0, 0};
    lathe(g, 2, ys, rs, nr, ny, 0, 1, cuts.around);
    disc(g, 1, 0.5f, 1, cuts.around);
    disc(g, -1, 0.5f, -1, cuts.around);
}

void quadIn(MeshGeometry& g, Vector3 c, Vector3 u, Vector3 v, Vector3 n) {
    auto base = static_cast<std::uint32_t>(g.vertices.size());
    addVertex(g, c - u - v, n, 0, 1);
    addVertex(g, c + u - v, n, 1, 1);
    addVertex(g, c + u + v, n, 1, 0);
    addVertex(g, c - u + v, n, 0, 0);
    addFace(g, base, base + 1, base + 2, base + 3);
}

// ---- Generated shapes ----

float crossZ(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

float signedArea(const std::vector<Vector2>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) a += crossZ(p[i], p[(i + 1) % p.size()]);
    return a / 2;
}

Vector2 unit(Vector2 v) {
    const float m = v.magnitude();
    return m > 0 ? v * (1 / m) : Vector2{};
}

// A flat quad a b c d: its normal from its corners, turned towards `outward`.
void flatQuad(MeshGeometry& g, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward,
              float shade = 1) {
    Vector3 n = cross(c - a, d - b);
    if (n.sqrMagnitude() < 1e-20f) n = outward;
    n = n.normalized();
    if (dot(n, outward) < 0) n = -n;
    auto base = static_cast<std::uint32_t>(g.vertices.size());
    addVertex(g, a, n, 0, 1, shade);
    addVertex(g, b, n, 1, 1, shade);
    addVertex(g, c, n, 1, 0, shade);
    addVertex(g, d, n, 0, 0, shade);
    addFace(g, base, base + 1, base + 2, base + 3);
}

// Each corner cut back by `bevel` along both its edges (at most 0.4 of either edge), so that
// the edges across the width catch the light.
std::vector<Vector2> cutCorners(const std::vector<Vector2>& p, float bevel) {
    if (bevel <= 0) return p;
    const std::size_t n = p.size();
    std::vector<Vector2> out;
    out.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 prev = p[(i + n - 1) % n], here = p[i], next = p[(i + 1) % n];
        const float a = std::min(bevel, 0.4f * (here - prev).magnitude());
        const float b = std::min(bevel, 0.4f * (next - here).magnitude());
        out.push_back(here + unit(prev - here) * a);
        out.push_back(here + unit(next - here) * b);
    }
    return out;
}

// The outline moved inwards by `d` (mitred corners, the mitre held to 3 d).
std::vector<Vector2> inset(const std::vector<Vector2>& p, float d, float orientation) {
    const std::size_t n = p.size();
    std::vector<Vector2> out(n);
    auto inward = [&](Vector2 a, Vector2 b) {
        const Vector2 t = unit(b - a);
        return Vector2{-t.y, t.x} * orientation;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 n1 = inward(p[(i + n - 1) % n], p[i]), n2 = inward(p[i], p[(i + 1) % n]);
        const Vector2 m = unit(n1 + n2);
        const float along = std::max(m.x * n1.x + m.y * n1.y, 1.0f / 3);
        out[i] = p[i] + m * (d / along);
    }
    return out;
}

// `profile` (z, y) extruded across x from -width/2 to width/2: a band around the outline, and
// where there is a bevel, a chamfer between the band and each flat side.
void extrude(MeshGeometry& g, const std::vector<Vector2>& profile, float width, float bevel) {
    if (!profileProblem(profile).empty() || !(width > 0)) return;
    const float orientation = signedArea(profile) > 0 ? 1.0f : -1.0f;
    const std::vector<Vector2> outline = cutCorners(profile, bevel);
    // The sides' chamfer stays small against the outline's shortest edge, so that moving the
    // outline in by it cannot turn an edge inside out.
    float shortest = 1e30f;
    for (std::size_t i = 0; i < outline.size(); ++i)
        shortest = std::min(shortest, (outline[(i + 1) % outline.size()] - outline[i]).magnitude());
    const float d = std::clamp(std::min(bevel, 0.4f * shortest), 0.0f, 0.3f * width);
    const std::vector<Vector2> side = d > 0 ? inset(outline, d, orientation) : outline;
    const float half = width / 2, band = half - d;
    auto at = [](float x, Vector2 p) { return Vector3{x, p.y, p.x}; };
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const Vector2 t = unit(outline[j] - outline[i]);
        const Vector3 out{0, -t.x * orientation, t.y * orientation};  // away from the inside
        flatQuad(g, at(-band, outline[i]), at(band, outline[i]), at(band, outline[j]),
                 at(-band, outline[j]), out);
        if (d <= 0) continue;
        for (float s : {-1.0f, 1.0f})
            flatQuad(g, at(s * band, outline[i]), at(s * half, side[i]), at(s * half, side[j]),
                     at(s * band, outline[j]), out + Vector3{s, 0, 0});
    }
    const std::vector<std::uint32_t> corners = triangulate(side);
    for (float s : {-1.0f, 1.0f}) {
        auto base = static_cast<std::uint32_t>(g.vertices.size());
        for (const Vector2& p : side) addVertex(g, at(s * half, p), {s, 0, 0}, p.x, -p.y);
        for (std::uint32_t c : corners) g.indices.push_back(base + c);
    }
}

// A solid turned about the y axis: `outline` is (radius, y), running from the axis round the
// outside and back to the axis with the solid on its left. Smooth around, sharp along the
// outline. z is stretched by `zScale`.
struct LathePoint {
    float r, y, shade;
};

void turn(MeshGeometry& g, const std::vector<LathePoint>& outline, int segments, float zScale) {
    for (std::size_t k = 0; k + 1 < outline.size(); ++k) {
        const LathePoint a = outline[k], b = outline[k + 1];
        const Vector2 t = unit(Vector2{b.r - a.r, b.y - a.y});
        const float outR = t.y, outY = -t.x;
        auto base = static_cast<std::uint32_t>(g.vertices.size());
        for (int s = 0; s <= segments; ++s) {
            const float angle = 2 * kPi * float(s) / float(segments);
            const float cx = std::sin(angle), cz = -std::cos(angle);
            const Vector3 n = Vector3{cx * outR, outY, cz * outR / zScale}.normalized();
            const float u = float(s) / float(segments);
            addVertex(g, {cx * a.r, a.y, cz * a.r * zScale}, n, u, float(k) / 8, a.shade);
            addVertex(g, {cx * b.r, b.y, cz * b.r * zScale}, n, u, float(k + 1) / 8, a.shade);
        }
        for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s) {
            const std::uint32_t i = base + 2 * s;
            addFace(g, i, i + 2, i + 3, i + 1);
        }
    }
}

// A box of half extents `h` about `c`, turned `angle` radians about the y axis.
void box(MeshGeometry& g, Vector3 c, Vector3 h, float angle, float shade) {
    const float cs = std::cos(angle), sn = std::sin(angle);
    auto place = [&](Vector3 p) {
        return Vector3{c.x + p.x * cs + p.z * sn, c.y + p.y, c.z - p.x * sn + p.z * cs};
    };
    auto corner = [&](int i) {
        return place({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
    };
    const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    const Vector3 outs[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    for (int f = 0; f < 6; ++f)
        flatQuad(g, corner(faces[f][0]), corner(faces[f][1]), corner(faces[f][2]),
                 corner(faces[f][3]), place(outs[f]) - place({}), shade);
}

void cone(MeshGeometry& g, Vector3 size, Cuts cuts) {
    const float r = size.x / 2, h = size.y, zScale = size.z / size.x;
    turn(g, {{0, -h / 2, 1}, {r, -h / 2, 1}, {0, h / 2, 1}}, cuts.around, zScale);
}

void torus(MeshGeometry& g, Vector3 size, Cuts cuts) {
    const int around = cuts.around, tubeCuts = cuts.tube;
    const float tube = std::min(size.y, size.x) / 2;
    const float ring = std::max(size.x / 2 - tube, 0.0f), zScale = size.z / size.x;
    auto base = static_cast<std::uint32_t>(g.vertices.size());
    for (int i = 0; i <= around; ++i) {
        const float a = 2 * kPi * float(i) / float(around);
        const float cx = std::sin(a), cz = -std::cos(a);
        for (int j = 0; j <= tubeCuts; ++j) {
            const float b = 2 * kPi * float(j) / float(tubeCuts);
            const float radial = std::cos(b), up = std::sin(b);
            const float r = ring + tube * radial;
            const Vector3 n = Vector3{cx * radial, up * 2 * tube / size.y, cz * radial / zScale};
            addVertex(g, {cx * r, up * size.y / 2, cz * r * zScale}, n.normalized(),
                      float(i) / float(around), float(j) / float(tubeCuts));
        }
    }
    const auto row = std::uint32_t(tubeCuts + 1);
    for (std::uint32_t i = 0; i < std::uint32_t(around); ++i)
        for (std::uint32_t j = 0; j < std::uint32_t(tubeCuts); ++j) {
            const std::uint32_t a = base + i * row + j;
            addFace(g, a, a + row, a + row + 1, a + 1);
        }
}

// A road wheel about the y axis: a dark tyre with rounded shoulders, a bright rim lip, a dark
// recess behind five bright spokes and a hub, so that its turning shows from the side. Far away
// (a few pixels across) the rim is one flat disc of the shade that rim, recess and spokes blend
// to there, with no spokes.
void wheel(MeshGeometry& g, Vector3 size, Detail detail) {
    constexpr float kTyre = 0.16f, kRecess = 0.4f, kRimBlend = 0.7f;
    constexpr int kSpokes = 5;
    const float R = size.x / 2, w = size.y / 2, zScale = size.z / size.x;
    // A wheel is small on screen: few sides.
    const int around = detail == Detail::Full ? kWheelSides : kFarWheelSides;
    if (detail != Detail::Full) {
        turn(g,
             {{0, -0.46f * w, kRimBlend},
              {0.70f * R, -0.46f * w, kTyre},
              {0.94f * R, -w, kTyre},
              {R, 0.0f, kTyre},
              {0.94f * R, w, kTyre},
              {0.70f * R, 0.46f * w, kRimBlend},
              {0, 0.46f * w, kRimBlend}},
             around, zScale);
        return;
    }
    std::vector<LathePoint> outline = {
        {0, -0.40f * w, 1},
        {0.2f * R, -0.40f * w, 1},
        {0.2f * R, -0.30f * w, kRecess},
        {0.62f * R, -0.30f * w, kRecess},
        {0.62f * R, -0.46f * w, 1},
        {0.70f * R, -0.46f * w, kTyre},
        {0.94f * R, -w, kTyre},
        {R, 0.0f, kTyre},
        {0.94f * R, w, kTyre},
        {0.70f * R, 0.46f * w, 1},
        {0.62f * R, 0.46f * w, kRecess},
        {0.62f * R, 0.30f * w, kRecess},
        {0.2f * R, 0.30f * w, 1},
        {0.2f * R, 0.40f * w, 1},
        {0, 0.40f * w, 1},
    };
    turn(g, outline, around, zScale);
    // Spokes stand just clear of the hub, the recess and the rim (whose flat sides come nearer
    // the fewer there are): separate closed solids.
    const float spokeEnd = std::min(0.58f, 0.62f * std::cos(kPi / float(around)) - 0.01f) * R;
    const float spokeLength = spokeEnd - 0.21f * R, spokeMiddle = (spokeEnd + 0.21f * R) / 2;
    for (float s : {-1.0f, 1.0f})
        for (int k = 0; k < kSpokes; ++k) {
            const float a = 2 * kPi * float(k) / kSpokes;
            const Vector3 c{std::sin(a) * spokeMiddle, s * 0.35f * w,
                            -std::cos(a) * spokeMiddle * zScale};
            box(g, c, {kSpokeWidth / 2 * R, 0.045f * w, spokeLength / 2}, -a, 1);
        }
}

std::vector<Vector2> boxProfile(Vector3 size) {
    const float y = size.y / 2, z = size.z / 2;
    return {{-z, -y}, {z, -y}, {z, y}, {-z, y}};
}

// Every triangle counter-clockwise seen from outside (the side its normals name), whichever way
// round its shape made it, so that faces turned away from a camera can be told by their winding.
void windOutward(MeshGeometry& g) {
    for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3) {
        const MeshVertex &a = g.vertices[g.indices[i]], &b = g.vertices[g.indices[i + 1]],
                         &c = g.vertices[g.indices[i + 2]];
        const Vector3 face = cross(Vector3{b.x - a.x, b.y - a.y, b.z - a.z},
                                   Vector3{c.x - a.x, c.y - a.y, c.z - a.z});
        if (dot(face, Vector3{a.nx + b.nx + c.nx, a.ny + b.ny + c.ny, a.nz + b.nz + c.nz}) < 0)
            std::swap(g.indices[i + 1], g.indices[i + 2]);
    }
}

}  // namespace

MeshGeometry primitiveGeometry(PrimitiveShape shape, Detail detail) {
    MeshGeometry g;
    const Cuts cuts = cutsOf(detail);
    switch (shape) {
        case PrimitiveShape::Cube:
            cube(g);
            break;
        case PrimitiveShape::Sphere:
            sphere(g, 0, 0.5f, cuts.rings + 1, 0, 1, kPi / 2, -kPi / 2, cuts.around);
            break;
        case PrimitiveShape::Cylinder:
            cylinder(g, cuts);
            break;
        case PrimitiveShape::Capsule:
            // Hemispheres of radius 0.5 on a body from y -0.5 to 0.5: 2 tall in all.
            sphere(g, 0.5f, 0.5f, cuts.rings / 2 + 1, 0, 0.25f, kPi / 2, 0, cuts.around);
            {
                const float ys[2] = {0.5f, -0.5f}, rs[2] = {0.5f, 0.5f}, nr[2] = {1, 1},
                            ny[2] = {0, 0};
                lathe(g, 2, ys, rs, nr, ny, 0.25f, 0.75f, cuts.around);
            }
            sphere(g, -0.5f, 0.5f, cuts.rings / 2 + 1, 0.75f, 1, 0, -kPi / 2, cuts.around);
            break;
        case PrimitiveShape::Plane:
            quadIn(g, {0, 0, 0}, {5, 0, 0}, {0, 0, 5}, {0, 1, 0});
            break;
        case PrimitiveShape::Quad:
            // Faces -z: towards a camera that looks along +z at it.
            quadIn(g, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
            break;
        default: {  // a generated shape at its default size
            ShapeKey key;
            key.shape = shape;
            return shapeGeometry(key, detail);
        }
    }
    windOutward(g);
    return g;
}

std::vector<std::uint32_t> triangulate(const std::vector<Vector2>& polygon) {
    std::vector<std::uint32_t> out;
    const float orientation = signedArea(polygon) > 0 ? 1.0f : -1.0f;
    std::vector<std::uint32_t> left(polygon.size());
    for (std::uint32_t i = 0; i < left.size(); ++i) left[i] = i;
    auto inside = [&](Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
        const float d1 = crossZ(b - a, p - a) * orientation,
                    d2 = crossZ(c - b, p - b) * orientation;
        const float d3 = crossZ(a - c, p - c) * orientation;
        return d1 >= 0 && d2 >= 0 && d3 >= 0;
    };
    while (left.size() > 3) {
        const std::size_t n = left.size();
        std::size_t ear = n;
        for (std::size_t i = 0; i < n && ear == n; ++i) {
            const Vector2 a = polygon[left[(i + n - 1) % n]], b = polygon[left[i]],
                          c = polygon[left[(i + 1) % n]];
            if (crossZ(b - a, c - b) * orientation <= 0) continue;  // a reflex corner
            bool empty = true;
            for (std::size_t k = 0; k < n && empty; ++k) {
                if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
                empty = !inside(polygon[left[k]], a, b, c);
            }
            if (empty) ear = i;
        }
        if (ear == n) ear = 0;  // only a polygon that is not simple gets here: still ends
        const std::size_t n1 = left.size();
        out.insert(out.end(), {left[(ear + n1 - 1) % n1], left[ear], left[(ear + 1) % n1]});
        left.erase(left.begin() + std::ptrdiff_t(ear));
    }
    if (left.size() == 3) out.insert(out.end(), left.begin(), left.end());
    return out;
}

MeshGeometry shapeGeometry(const ShapeKey& key, Detail detail) {
    if (!MeshRenderer::isGenerated(key.shape)) return primitiveGeometry(key.shape, detail);
    MeshGeometry g;
    const Vector3 s = key.size;
    // A bevel is a fraction of a pixel wide from where the coarser meshes are drawn.
    const float bevel = detail == Detail::Full ? key.bevel : 0;
    switch (key.shape) {
        case PrimitiveShape::RoundedBox:
            extrude(g, boxProfile(s), s.x, bevel);
            break;
        case PrimitiveShape::Wedge:
            // Full height at the back (-z), sloping down to the front edge.
            extrude(g, {{-s.z / 2, -s.y / 2}, {s.z / 2, -s.y / 2}, {-s.z / 2, s.y / 2}}, s.x,
                    bevel);
            break;
        case PrimitiveShape::Cone:
            cone(g, s, cutsOf(detail));
            break;
        case PrimitiveShape::Torus:
            torus(g, s, cutsOf(detail));
            break;
        case PrimitiveShape::Wheel:
            wheel(g, s, detail);
            break;
        case PrimitiveShape::Extrusion:
            extrude(g, key.profile, s.x, bevel);
            break;
        default:
            break;
    }
    windOutward(g);
    return g;
}

namespace {

// Cones, tori and wheels have no bevel: any value makes the same mesh.
bool usesBevel(PrimitiveShape s) {
    return s == PrimitiveShape::RoundedBox || s == PrimitiveShape::Wedge ||
           s == PrimitiveShape::Extrusion;
}

std::size_t hashOf(PrimitiveShape shape, Vector3 size, float bevel,
                   const std::vector<Vector2>& profile) {
    std::size_t h = std::size_t(shape) * 0x9e3779b97f4a7c15ull;
    // The float's bits (memcpy: the browser build's library has no std::bit_cast).
    auto mix = [&](float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 0x100000001b3ull;
    };
    if (!MeshRenderer::isGenerated(shape)) return h;
    mix(size.x), mix(size.y), mix(size.z), mix(bevel);
    for (const Vector2& p : profile) mix(p.x), mix(p.y);
    return h;
}

// Shapes whose coarser meshes have fewer sides.
bool isRound(PrimitiveShape s) {
    return s == PrimitiveShape::Sphere || s == PrimitiveShape::Cylinder ||
           s == PrimitiveShape::Capsule || s == PrimitiveShape::Cone ||
           s == PrimitiveShape::Torus || s == PrimitiveShape::Wheel;
}

// How far, in the shape's own units, its mesh at `detail` strays from the full one at most: the
// bevel it leaves out, or how far a side cuts in from the curve (and, on a far wheel, the spokes'
// width).
float widthOff(const ShapeKey& key, Detail detail) {
    if (!isRound(key.shape)) return key.bevel;
    const Vector3 size =
        MeshRenderer::isGenerated(key.shape) ? key.size : MeshRenderer::shapeSize(key.shape);
    const float radius = std::max(size.x, size.z) / 2;  // of the round part
    auto cutIn = [](float r, int sides) { return r * (1 - std::cos(kPi / float(sides))); };
    const Cuts cuts = cutsOf(detail);
    switch (key.shape) {
        case PrimitiveShape::Wheel:
            return std::max(cutIn(radius, kFarWheelSides), kSpokeWidth * radius);
        case PrimitiveShape::Torus: {
            const float tube = std::min(size.y, size.x) / 2;
            return std::max(cutIn(radius, cuts.around), cutIn(tube, cuts.tube));
        }
        default:
            return cutIn(radius, cuts.around);
    }
}

}  // namespace

MeshCatalog::MeshCatalog() {
    for (int s = 0; s <= int(PrimitiveShape::Quad); ++s) {
        ShapeKey key;
        key.shape = static_cast<PrimitiveShape>(s);
        add(std::move(key), false);
    }
    for (int s = 0; s <= int(PrimitiveShape::Quad); ++s) addLevels(std::uint32_t(s));
}

std::uint32_t MeshCatalog::atSize(std::uint32_t id, float radiusPixels) const {
    while (id < entries_.size() && radiusPixels < entries_[id].coarserBelow)
        id = entries_[id].coarser;
    return id;
}

std::uint32_t MeshCatalog::casterAtSize(std::uint32_t id, float radiusPixels,
                                        float radiusTexels) const {
    id = atSize(id, radiusPixels);
    // A quarter of a texel off as half a pixel is.
    while (id < entries_.size() && entries_[id].coarserCasts &&
           2 * radiusTexels < entries_[id].coarserBelow)
        id = entries_[id].coarser;
    return id;
}

std::uint32_t MeshCatalog::add(ShapeKey key, bool withLevels) {
    Entry e;
    e.geometry = shapeGeometry(key);
    if (MeshRenderer::isGenerated(key.shape)) {
        Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
        for (const MeshVertex& v : e.geometry.vertices) {
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
        }
        if (!e.geometry.vertices.empty()) {
            e.centre = (lo + hi) * 0.5f;
            e.radius = (hi - lo).magnitude() / 2;
        }
    } else {
        e.radius = MeshRenderer::shapeSize(key.shape).magnitude() / 2;
    }
    const auto id = static_cast<std::uint32_t>(entries_.size());
    byHash_.emplace(hashOf(key.shape, key.size, key.bevel, key.profile), id);
    e.key = std::move(key);
    e.coarser = id;
    entries_.push_back(std::move(e));
    if (withLevels) addLevels(id);
    return id;
}

// The coarser meshes of `id`, after it: outside the lookup, reached only through atSize.
// Each keeps the full mesh's bounding sphere, so that culling does not change with distance.
void MeshCatalog::addLevels(std::uint32_t id) {
    const PrimitiveShape shape = entries_[id].key.shape;
    const bool round = isRound(shape), bevelled = usesBevel(shape) && entries_[id].key.bevel > 0;
    if (!(round || bevelled) || entries_[id].geometry.indices.empty()) return;
    std::uint32_t finer = id;
    for (Detail d : {Detail::Coarse, Detail::Far}) {
        // Without its bevel a box is as coarse as it gets; a far wheel has one level.
        if (d == Detail::Far && (!round || shape == PrimitiveShape::Wheel)) break;
        Entry e;
        e.key = entries_[id].key;
        e.geometry = shapeGeometry(e.key, d);
        e.centre = entries_[id].centre;
        e.radius = entries_[id].radius;
        const auto coarser = static_cast<std::uint32_t>(entries_.size());
        e.coarser = coarser;
        entries_[finer].coarser = coarser;
        // Below this radius on screen the coarser mesh strays by under kMostPixelsOff.
        const float off = widthOff(e.key, d);
        entries_[finer].coarserBelow = off > 0 ? kMostPixelsOff * e.radius / off : 1e30f;
        entries_[finer].coarserCasts = round;
        entries_.push_back(std::move(e));
        finer = coarser;
    }
}

std::uint32_t MeshCatalog::meshOf(const MeshRenderer& m) {
    if (!MeshRenderer::isGenerated(m.shape)) return std::uint32_t(m.shape);
    // Both sides named, so the profile is read in place: a temporary on one side would make the
    // choice copy the extrusion's outline every frame.
    static const std::vector<Vector2> kNoProfile;
    const std::vector<Vector2>& profile =
        m.shape == PrimitiveShape::Extrusion ? m.profile.points : kNoProfile;
    const Vector3 size = m.size;
    const float bevel = usesBevel(m.shape) ? m.bevel : 0;
    const auto [first, last] = byHash_.equal_range(hashOf(m.shape, size, bevel, profile));
    for (auto it = first; it != last; ++it) {
        const ShapeKey& k = entries_[it->second].key;
        if (k.shape == m.shape && k.size == size && k.bevel == bevel && k.profile == profile)
            return it->second;
    }
    return add({m.shape, size, bevel, profile}, true);
}

std::uint32_t MeshCatalog::meshOf(const ShapeKey& key) {
    const auto [first, last] =
        byHash_.equal_range(hashOf(key.shape, key.size, key.bevel, key.profile));
    for (auto it = first; it != last; ++it)
        if (entries_[it->second].key == key) return it->second;
    return add(key, true);
}

}  // namespace host::gl
