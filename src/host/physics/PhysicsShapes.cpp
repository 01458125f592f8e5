// Bullet shapes for colliders: boxes, spheres, capsules, triangle meshes or their hulls, and
// height fields, with the object's scale baked in.
#include "host/physics/PhysicsShapes.h"

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/physics/BulletConvert.h"

namespace host {

using namespace bullet_convert;

namespace {

// A collider's Bullet shape and the data it points into.
struct BuiltShape : NativeShape {
    void* native() const override { return shape.get(); }
    std::unique_ptr<btCollisionShape> shape;
    // The mesh shape points to this array, which points to `vertices` and `indices`; the height
    // field points to `heights`. None of these vectors may be resized once the shape is built.
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::vector<btVector3> vertices;
    std::vector<int> indices;
    std::vector<float> heights;
};

void reportShape(const Collider& c, const char* field, const std::string& what) {
    const Scene& s = c.scene();
    // A scene without a source file is reported by its name.
    std::string file = s.sourceFile().empty() ? s.name() : s.sourceFile();
    hostLog("physics",
            file + ": " + c.object().path() + ": " + c.typeName() + "." + field + ": " + what);
}

std::unique_ptr<BuiltShape> buildMesh(const Collider& c, const ColliderShape& s, Vector3 k,
                                      bool hull) {
    const auto& v = *s.vertices;
    const auto& t = *s.triangles;
    // The comma operator logs the problem and then yields the null result.
    if (v.empty()) return reportShape(c, "vertices", "the mesh has no vertices"), nullptr;
    auto out = std::make_unique<BuiltShape>();
    // The scale goes into the points themselves. Their order is kept, so the triangle indices
    // still fit.
    for (Vector3 p : v) out->vertices.push_back(bt(scale(p, k)));
    if (hull) {
        auto* h = new btConvexHullShape();
        // `false` puts off the bounds, which are then computed once for all points below.
        for (const btVector3& p : out->vertices) h->addPoint(p, false);
        h->setMargin(0.01f);  // Bullet puts the margin outside a hull: keep it thin
        h->recalcLocalAabb();
        out->shape.reset(h);
        return out;
    }
    if (t.empty() || t.size() % 3 != 0)
        return reportShape(c, "triangles", "expected three vertex indices per triangle"), nullptr;
    // Bullet reads the indices unchecked through raw pointers, so each is verified first. With 10
    // vertices, a 12 at position 7 is reported as "/7: vertex index 12 is out of range".
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] < 0 || std::size_t(t[i]) >= v.size()) {
            reportShape(c, "triangles",
                        "/" + std::to_string(i) + ": vertex index " + std::to_string(t[i]) +
                            " is out of range");
            return nullptr;
        }
    }
    // A copy of our own, since Bullet keeps the address and the collider's data may not live as
    // long.
    out->indices = t;
    btIndexedMesh m;
    m.m_numTriangles = int(t.size() / 3);
    m.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(out->indices.data());
    m.m_triangleIndexStride = 3 * sizeof(int);
    m.m_numVertices = int(out->vertices.size());
    m.m_vertexBase = reinterpret_cast<const unsigned char*>(out->vertices.data());
    // A btVector3 carries a fourth, unused component, so the stride is its full size and not three
    // floats.
    m.m_vertexStride = sizeof(btVector3);
    out->mesh = std::make_unique<btTriangleIndexVertexArray>();
    out->mesh->addIndexedMesh(m, PHY_INTEGER);
    // Builds the bounding volume tree at once, so the vertices and indices must be complete by
    // now; `true` asks for compressed tree bounds.
    out->shape = std::make_unique<btBvhTriangleMeshShape>(out->mesh.get(), true);
    return out;
}

std::unique_ptr<BuiltShape> buildTerrain(const Collider& c, const ColliderShape& s, Vector3 k) {
    int n = s.resolution;
    const auto& h = *s.heights;
    if (n < 2) return reportShape(c, "resolution", "must be at least 2"), nullptr;
    // 64 bits: the square of an int does not fit a 32-bit size_t (the web build's).
    const std::uint64_t count = std::uint64_t(n) * std::uint64_t(n);
    if (h.size() != count) {
        reportShape(c, "heights",
                    "expected " + std::to_string(count) + " values (resolution " +
                        std::to_string(n) + " squared), found " + std::to_string(h.size()));
        return nullptr;
    }
    auto out = std::make_unique<BuiltShape>();
    out->heights = h;
    // The checks above guarantee at least four heights, so both iterators can be read.
    auto [lo, hi] = std::minmax_element(h.begin(), h.end());
    // Flat ground still gets bounds of some thickness: heights all at 5 give 5 to 5.001.
    float minH = *lo, maxH = std::max(*hi, *lo + 1e-3f);
    auto* shape = new btHeightfieldTerrainShape(n, n, out->heights.data(), 1.0f, minH, maxH, 1,
                                                PHY_FLOAT, false);
    // n samples span n - 1 cells: a size of 100 with resolution 101 at scale 1 gives cells 1 wide.
    // Vertically, size.y multiplies the stored heights.
    Vector3 cell{s.size.x / float(n - 1) * k.x, s.size.y * k.y, s.size.z / float(n - 1) * k.z};
    shape->setLocalScaling(bt(cell));
    out->shape.reset(shape);
    // Bullet centres a height field on its bounds; ours starts at the object's origin.
    out->offset = {s.size.x * k.x * 0.5f, (minH + maxH) * 0.5f * cell.y, s.size.z * k.z * 0.5f};
    return out;
}

}  // namespace

// Null means no shape. Kind None and absent data arrays give it silently; unusable data and
// terrain on a body are logged first.
std::unique_ptr<NativeShape> buildNativeShape(const Collider& c, const ColliderShape& s, Vector3 k,
                                              bool onBody) {
    using K = ColliderShape::Kind;
    auto out = std::make_unique<BuiltShape>();
    switch (s.kind) {
        case K::None:
            return nullptr;
        case K::Box: {
            btVector3 half = bt(scale(s.size, k) * 0.5f).absolute();
            auto* box = new btBoxShape(half);
            float smallest = std::min({half.x(), half.y(), half.z()});
            // The margin is a fifth of the smallest half extent, held between 0.0001 and 0.04, so
            // that it never swallows a thin box. A half extent of 0.05 gives 0.01; one of 1 would
            // give 0.2 and is capped at 0.04.
            box->setMargin(std::min(0.04f, std::max(smallest * 0.2f, 1e-4f)));
            out->shape.reset(box);
            return out;
        }
        case K::Sphere:
            // A sphere cannot be stretched, so the largest axis scale wins: radius 0.5 at scale
            // (1, 3, 2) becomes 1.5.
            out->shape = std::make_unique<btSphereShape>(
                std::max(std::fabs(s.radius) * std::max({k.x, k.y, k.z}), 1e-4f));
            return out;
        case K::Capsule: {
            int axis = std::clamp(s.direction, 0, 2);
            float along = axis == 0 ? k.x : axis == 1 ? k.y : k.z;
            // The cross-section stays round, so the larger of the two other scales sets the
            // radius.
            float across = axis == 0   ? std::max(k.y, k.z)
                           : axis == 1 ? std::max(k.x, k.z)
                                       : std::max(k.x, k.y);
            float r = std::max(std::fabs(s.radius) * across, 1e-4f);
            // `height` includes the caps, while Bullet wants the distance between their centres.
            // Height 2 with radius 0.5 gives 1; height 0.8 with that radius gives 0, which is a
            // sphere.
            float cyl = std::max(std::fabs(s.height) * along - 2 * r, 0.0f);
            if (axis == 0) out->shape = std::make_unique<btCapsuleShapeX>(r, cyl);
            if (axis == 1) out->shape = std::make_unique<btCapsuleShape>(r, cyl);
            if (axis == 2) out->shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            return out;
        }
        case K::Mesh:
            if (!s.vertices || !s.triangles) return nullptr;
            // Bullet's triangle mesh shape is for static objects only, so anything on a body takes
            // the hull.
            return buildMesh(c, s, k, onBody || s.convex);
        case K::Terrain:
            if (onBody) {
                reportShape(c, "heights", "terrain is static ground; it cannot move with a body");
                return nullptr;
            }
            if (!s.heights) return nullptr;
            return buildTerrain(c, s, k);
    }
    return nullptr;
}

// Each child takes a share of the mass by the volume of its bounds, at its place in the body;
// cross terms are dropped. (Bullet's own guess treats the whole compound as one box.)
Vector3 compoundInertia(const void* compound, float mass) {
    const auto& c = *static_cast<const btCompoundShape*>(compound);
    int n = c.getNumChildShapes();
    std::vector<float> volume(std::size_t(n), 0);
    float total = 0;
    for (int i = 0; i < n; ++i) {
        btVector3 lo, hi;
        c.getChildShape(i)->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 e = hi - lo;
        // The floor keeps `total` above zero even when a child's bounds are flat.
        volume[std::size_t(i)] = std::max(e.x() * e.y() * e.z(), 1e-9f);
        total += volume[std::size_t(i)];
    }
    btVector3 inertia(0, 0, 0);
    for (int i = 0; i < n; ++i) {
        // Volumes of 1 and 3 split a mass of 8 into 2 and 6.
        float m = mass * volume[std::size_t(i)] / total;
        btVector3 own;
        c.getChildShape(i)->calculateLocalInertia(m, own);
        const btTransform& t = c.getChildTransform(i);
        const btMatrix3x3& r = t.getBasis();
        btVector3 p = t.getOrigin();
        for (int j = 0; j < 3; ++j) {
            float turned = 0;
            // Diagonal of R * diag(own) * transpose(R): the child's moments seen along the body's
            // axes. A quarter turn about z swaps its x and y moments.
            for (int k = 0; k < 3; ++k) turned += r[j][k] * r[j][k] * own[k];
            // Parallel axis theorem: mass times the squared distance from axis j. A child of mass
            // 3 at (2, 0, 0) adds 0 about x and 12 about y and z.
            inertia[j] += turned + m * (p.length2() - p[j] * p[j]);
        }
    }
    return {inertia.x(), inertia.y(), inertia.z()};
}

}  // namespace host
