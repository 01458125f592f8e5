// The generated mesh shapes: closed solids whose normals point out of them, vertices inside the
// box that culling and bounds use, one mesh for every renderer of the same shape whatever its
// colour, and outlines that are not outlines refused by the scene loader with file and pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "RenderFixture.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/render/MeshRenderer.h"
#include "host/render/gl/FrameBuilder.h"
#include "host/render/gl/GlResources.h"
#include "host/render/gl/Primitives.h"
#include "host/scene/SceneManager.h"

namespace {

using host::PrimitiveShape;
using host::Vector2;
using host::Vector3;
using host::gl::MeshGeometry;

// A car's side: bonnet, windscreen, roof, rear window, boot, with wheel arches cut from below
// (concave in several places).
const std::vector<Vector2> kCarSide = {
    {-2.1f, 0.35f},  {-1.85f, 0.35f}, {-1.75f, 0.74f}, {-1.05f, 0.74f}, {-0.95f, 0.35f},
    {0.95f, 0.35f},  {1.05f, 0.74f},  {1.75f, 0.74f},  {1.85f, 0.35f},  {2.1f, 0.35f},
    {2.12f, 0.62f},  {2.0f, 0.85f},   {0.85f, 0.92f},  {0.2f, 1.42f},   {-1.2f, 1.42f},
    {-1.75f, 0.98f}, {-2.1f, 0.9f},
};

struct Case {
    const char* name;
    PrimitiveShape shape;
    Vector3 size;
    float bevel;
    std::vector<Vector2> profile;
};

std::vector<Case> cases() {
    std::vector<Vector2> clockwise(kCarSide.rbegin(), kCarSide.rend());
    return {
        {"cube", PrimitiveShape::Cube, {1, 1, 1}, 0, {}},
        {"cylinder", PrimitiveShape::Cylinder, {1, 1, 1}, 0, {}},
        {"capsule", PrimitiveShape::Capsule, {1, 1, 1}, 0, {}},
        {"rounded box", PrimitiveShape::RoundedBox, {2.6f, 0.4f, 1.2f}, 0.08f, {}},
        {"box with a bevel too big for it", PrimitiveShape::RoundedBox, {1, 0.1f, 1}, 2, {}},
        {"wedge", PrimitiveShape::Wedge, {1.5f, 0.6f, 2}, 0.05f, {}},
        {"cone", PrimitiveShape::Cone, {0.5f, 1.2f, 0.5f}, 0, {}},
        {"torus", PrimitiveShape::Torus, {2, 0.3f, 2}, 0, {}},
        {"flattened torus", PrimitiveShape::Torus, {2, 0.3f, 1}, 0, {}},
        {"wheel", PrimitiveShape::Wheel, {0.72f, 0.26f, 0.72f}, 0, {}},
        {"car side, anticlockwise", PrimitiveShape::Extrusion, {1.76f, 1, 1}, 0.08f, kCarSide},
        {"car side, clockwise", PrimitiveShape::Extrusion, {1.76f, 1, 1}, 0.08f, clockwise},
        {"car side, sharp", PrimitiveShape::Extrusion, {1.76f, 1, 1}, 0, kCarSide},
    };
}

using host::gl::Detail;
constexpr Detail kDetails[] = {Detail::Full, Detail::Coarse, Detail::Far};

MeshGeometry geometryOf(const Case& c, Detail detail) {
    host::gl::ShapeKey key;
    key.shape = c.shape;
    key.size = c.size;
    key.bevel = c.bevel;
    key.profile = c.profile;
    return host::gl::shapeGeometry(key, detail);
}

const char* nameOf(Detail d) {
    return d == Detail::Full ? "full" : d == Detail::Coarse ? "coarse" : "far";
}

void setUp(host::MeshRenderer& m, const Case& c) {
    m.shape = c.shape;
    m.size = {c.size.x, c.size.y, c.size.z};
    m.bevel = c.bevel;
    m.profile.points = c.profile;
}

Vector3 position(const host::gl::MeshVertex& v) {
    return {v.x, v.y, v.z};
}

// Crossings of the ray from `p` along `d` with the mesh's triangles (Moller-Trumbore).
int crossings(const MeshGeometry& g, Vector3 p, Vector3 d) {
    int n = 0;
    for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3) {
        const Vector3 a = position(g.vertices[g.indices[i]]);
        const Vector3 e1 = position(g.vertices[g.indices[i + 1]]) - a;
        const Vector3 e2 = position(g.vertices[g.indices[i + 2]]) - a;
        const Vector3 h = host::cross(d, e2);
        const float det = host::dot(e1, h);
        if (std::abs(det) < 1e-12f) continue;
        const Vector3 s = p - a;
        const float u = host::dot(s, h) / det;
        if (u < 0 || u > 1) continue;
        const Vector3 q = host::cross(s, e1);
        const float v = host::dot(d, q) / det;
        if (v < 0 || u + v > 1) continue;
        if (host::dot(e2, q) / det > 0) ++n;
    }
    return n;
}

// Whether `p` is inside the mesh's solid: an odd number of crossings along a ray, by the vote
// of three rays (one that grazes an edge counts it twice or not at all).
bool inside(const MeshGeometry& g, Vector3 p) {
    const Vector3 rays[3] = {Vector3{0.2137f, 0.7311f, 0.6477f}.normalized(),
                             Vector3{-0.5813f, 0.3119f, -0.7517f}.normalized(),
                             Vector3{0.6701f, -0.4403f, 0.2279f}.normalized()};
    int odd = 0;
    for (const Vector3& r : rays) odd += crossings(g, p, r) % 2;
    return odd >= 2;
}

class ShapeCase : public ::testing::TestWithParam<Case> {};

// At every level of detail, a point just off each face, on the side its normal names, is outside
// the solid, a point just behind it is inside, and the face is wound counter-clockwise from there.
TEST_P(ShapeCase, NormalsPointOutOfTheSolid) {
    for (Detail detail : kDetails) {
        SCOPED_TRACE(nameOf(detail));
        const MeshGeometry g = geometryOf(GetParam(), detail);
        ASSERT_FALSE(g.indices.empty());
        int checked = 0;
        for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3) {
            const auto& va = g.vertices[g.indices[i]];
            const Vector3 a = position(va), b = position(g.vertices[g.indices[i + 1]]),
                          c = position(g.vertices[g.indices[i + 2]]);
            const Vector3 face = host::cross(b - a, c - a);
            if (face.magnitude() < 1e-6f) continue;  // the point of a cone, a sphere's pole
            const Vector3 n{va.nx, va.ny, va.nz};
            ASSERT_NEAR(n.magnitude(), 1, 1e-3f) << "triangle " << i / 3;
            // A vertex normal lies along its face (smooth faces bend a little around their
            // solid), and the face is wound counter-clockwise seen from the side it names.
            EXPECT_GT(host::dot(n, face.normalized()), 0.6f) << "triangle " << i / 3;
            const Vector3 centre = (a + b + c) / 3;
            const float step = 2e-4f;
            EXPECT_FALSE(inside(g, centre + n * step))
                << "triangle " << i / 3 << " at " << centre.x << " " << centre.y << " " << centre.z;
            EXPECT_TRUE(inside(g, centre - n * step))
                << "triangle " << i / 3 << " at " << centre.x << " " << centre.y << " " << centre.z;
            if (++checked > 400) break;  // enough of the big ones
        }
        EXPECT_GT(checked, 0);
    }
}

// Culling and Renderer::bounds use the box MeshRenderer gives: at every level of detail it holds
// every vertex, and the shape reaches out to each of its faces.
TEST_P(ShapeCase, TheRenderersBoxHoldsTheMeshTightly) {
    for (Detail detail : kDetails) {
        SCOPED_TRACE(nameOf(detail));
        const MeshGeometry g = geometryOf(GetParam(), detail);
        host::MeshRenderer m;
        setUp(m, GetParam());
        Vector3 lo, hi;
        m.localBox(lo, hi);
        Vector3 mn{1e9f, 1e9f, 1e9f}, mx{-1e9f, -1e9f, -1e9f};
        for (const auto& v : g.vertices) {
            mn = {std::min(mn.x, v.x), std::min(mn.y, v.y), std::min(mn.z, v.z)};
            mx = {std::max(mx.x, v.x), std::max(mx.y, v.y), std::max(mx.z, v.z)};
        }
        const float eps = 1e-4f;
        EXPECT_GE(mn.x, lo.x - eps);
        EXPECT_GE(mn.y, lo.y - eps);
        EXPECT_GE(mn.z, lo.z - eps);
        EXPECT_LE(mx.x, hi.x + eps);
        EXPECT_LE(mx.y, hi.y + eps);
        EXPECT_LE(mx.z, hi.z + eps);
        // Tight to within a few per cent of the size (a bevel takes the corners, not the faces).
        const Vector3 size = hi - lo;
        EXPECT_NEAR(mn.x, lo.x, 0.03f * size.x);
        EXPECT_NEAR(mx.x, hi.x, 0.03f * size.x);
        EXPECT_NEAR(mn.y, lo.y, 0.03f * size.y);
        EXPECT_NEAR(mx.y, hi.y, 0.03f * size.y);
        EXPECT_NEAR(mn.z, lo.z, 0.03f * size.z);
        EXPECT_NEAR(mx.z, hi.z, 0.03f * size.z);
    }
}

// Closed at every level of detail once each face runs one way about its normal, so that the
// renderer skips the faces turned away from a camera.
TEST_P(ShapeCase, TheSolidIsClosed) {
    for (Detail detail : kDetails) {
        SCOPED_TRACE(nameOf(detail));
        std::vector<std::uint32_t> wound;
        EXPECT_TRUE(host::gl::windOutwards(geometryOf(GetParam(), detail), wound));
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeCase, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string n;
                             for (char ch : std::string(info.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(ch))) n += ch;
                             return n;
                         });

// The wheel's rim and spokes are bright, its tyre dark: the turning shows.
// Each triangle comes out running counter-clockwise about its normal whichever way it came in;
// what must keep both its sides does: open shapes, a solid with a face missing, one whose
// normals point into it, and indices past the vertices.
TEST(ClosedShapes, FacesAreTurnedOutwardsAndOpenMeshesKeepTheirBackFaces) {
    using host::gl::windOutwards;
    const MeshGeometry cube = host::gl::primitiveGeometry(PrimitiveShape::Cube);
    MeshGeometry mixed = cube;
    for (std::size_t i = 0; i < mixed.indices.size(); i += 6)
        std::swap(mixed.indices[i + 1], mixed.indices[i + 2]);
    std::vector<std::uint32_t> wound;
    ASSERT_TRUE(windOutwards(mixed, wound));
    ASSERT_EQ(wound.size(), cube.indices.size());
    for (std::size_t i = 0; i < wound.size(); i += 3) {
        const auto& a = cube.vertices[wound[i]];
        const Vector3 p = position(a), n{a.nx, a.ny, a.nz};
        const Vector3 face = host::cross(position(cube.vertices[wound[i + 1]]) - p,
                                         position(cube.vertices[wound[i + 2]]) - p);
        EXPECT_GT(host::dot(face, n), 0) << "triangle " << i / 3;
    }
    EXPECT_TRUE(windOutwards(host::gl::primitiveGeometry(PrimitiveShape::Sphere), wound));
    EXPECT_FALSE(windOutwards(host::gl::primitiveGeometry(PrimitiveShape::Plane), wound));
    EXPECT_FALSE(windOutwards(host::gl::primitiveGeometry(PrimitiveShape::Quad), wound));
    MeshGeometry holed = cube, inward = cube, broken = cube;
    holed.indices.resize(holed.indices.size() - 3);
    for (auto& v : inward.vertices) v.nx = -v.nx, v.ny = -v.ny, v.nz = -v.nz;
    broken.indices.back() = std::uint32_t(broken.vertices.size());
    EXPECT_FALSE(windOutwards(holed, wound));
    EXPECT_FALSE(windOutwards(inward, wound));
    EXPECT_FALSE(windOutwards(broken, wound));
    EXPECT_FALSE(windOutwards(MeshGeometry{}, wound));
}

TEST(WheelShape, TheTyreIsDarkAndTheRimAndSpokesBright) {
    host::gl::ShapeKey key;
    key.shape = PrimitiveShape::Wheel;
    key.size = {1, 0.3f, 1};
    const MeshGeometry g = host::gl::shapeGeometry(key);
    int tread = 0, hub = 0;
    // (Far away the rim is one disc of a middle shade: below.)
    for (const auto& v : g.vertices) {
        const float r = std::sqrt(v.x * v.x + v.z * v.z);
        if (r > 0.49f) {
            EXPECT_LT(v.shade, 0.3f) << "tyre at r " << r;
            ++tread;
        }
        if (r < 0.05f) {
            EXPECT_EQ(v.shade, 1) << "hub at r " << r;
            ++hub;
        }
    }
    EXPECT_GT(tread, 0);
    EXPECT_GT(hub, 0);
}

// Either way round, the corner triangles of the car's side add up to its area, and no triangle
// is turned over or lies outside the outline.
TEST(Triangulation, CoversAConcaveOutlineExactlyOnce) {
    const std::vector<Vector2> clockwise(kCarSide.rbegin(), kCarSide.rend());
    for (const auto* outline : {&kCarSide, &clockwise}) {
        const std::vector<Vector2>& p = *outline;
        const std::vector<std::uint32_t> t = host::gl::triangulate(p);
        ASSERT_EQ(t.size(), 3 * (p.size() - 2));
        double outlineArea = 0, sum = 0;
        for (std::size_t i = 0; i < p.size(); ++i) {
            const Vector2 a = p[i], b = p[(i + 1) % p.size()];
            outlineArea += (a.x * b.y - a.y * b.x) / 2;
        }
        for (std::size_t i = 0; i < t.size(); i += 3) {
            const Vector2 a = p[t[i]], b = p[t[i + 1]], c = p[t[i + 2]];
            const double area = ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
            EXPECT_GT(area * outlineArea, 0) << "triangle " << i / 3 << " turned over";
            sum += area;
        }
        EXPECT_NEAR(sum, outlineArea, 1e-4);
    }
}

TEST(MeshCatalog, OneMeshForEachDistinctShapeWhateverTheColour) {
    host::gl::MeshCatalog catalog;
    host::MeshRenderer red, blue, longer, cube, cone, bevelledCone;
    for (host::MeshRenderer* m : {&red, &blue, &longer}) {
        m->shape = PrimitiveShape::Extrusion;
        m->size = {1.76f, 1, 1};
        m->profile.points = kCarSide;
    }
    red.color = {1, 0, 0, 1};
    blue.color = {0, 0, 1, 1};
    longer.profile.points[0].x = -2.3f;
    cone.shape = bevelledCone.shape = PrimitiveShape::Cone;
    bevelledCone.bevel = 0.3f;  // cones have no bevel
    const std::uint32_t first = catalog.meshOf(red);
    const std::size_t built = catalog.size();
    EXPECT_EQ(catalog.meshOf(blue), first);
    EXPECT_EQ(catalog.size(), built);  // nothing new for the blue car
    EXPECT_NE(catalog.meshOf(longer), first);
    EXPECT_EQ(catalog.meshOf(cone), catalog.meshOf(bevelledCone));
    EXPECT_EQ(catalog.meshOf(cube), std::uint32_t(PrimitiveShape::Cube));
    // A bounding sphere about the mesh's own middle: the car's side is not centred on 0.
    const std::uint32_t car = catalog.meshOf(red);
    EXPECT_NEAR(catalog.centre(car).y, (0.35f + 1.42f) / 2, 1e-3f);
    EXPECT_NEAR(catalog.radius(car), Vector3(1.76f, 1.07f, 4.22f).magnitude() / 2, 0.02f);
}

// Far away a round shape is drawn with fewer sides, and further still with fewer again; a
// bevelled one loses its bevel. Every level keeps the full mesh's bounding sphere (culling does
// not change with distance), and looking a shape up still finds the full mesh.
TEST(MeshCatalog, FarShapesHaveCoarserMeshesOfTheSameSize) {
    struct Level {
        const char* name;
        PrimitiveShape shape;
        float bevel;
        int levels;  // coarser meshes
        Vector3 size{1, 1, 1};
    };
    const Level table[] = {
        {"cube", PrimitiveShape::Cube, 0, 0},
        {"plane", PrimitiveShape::Plane, 0, 0},
        {"sphere", PrimitiveShape::Sphere, 0, 2},
        {"cylinder", PrimitiveShape::Cylinder, 0, 2},
        {"capsule", PrimitiveShape::Capsule, 0, 2},
        {"cone", PrimitiveShape::Cone, 0, 2},
        {"torus", PrimitiveShape::Torus, 0, 2, {2, 0.3f, 2}},
        {"wheel", PrimitiveShape::Wheel, 0, 1},
        {"bevelled box", PrimitiveShape::RoundedBox, 0.05f, 1},
        {"sharp box", PrimitiveShape::RoundedBox, 0, 0},
        {"bevelled car side", PrimitiveShape::Extrusion, 0.08f, 1},
    };
    host::gl::MeshCatalog catalog;
    for (const Level& l : table) {
        SCOPED_TRACE(l.name);
        host::MeshRenderer m;
        m.shape = l.shape;
        m.bevel = l.bevel;
        m.size = {l.size.x, l.size.y, l.size.z};
        if (l.shape == PrimitiveShape::Extrusion) m.profile.points = kCarSide;
        const std::uint32_t full = catalog.meshOf(m);
        EXPECT_EQ(catalog.atSize(full, 1e4f), full);
        std::uint32_t finer = full;
        int levels = 0;
        for (float pixels = 1e4f; pixels > 1e-3f; pixels /= 2) {
            const std::uint32_t id = catalog.atSize(full, pixels);
            ASSERT_LT(id, catalog.size());
            EXPECT_EQ(catalog.radius(id), catalog.radius(full));
            EXPECT_EQ(catalog.centre(id), catalog.centre(full));
            EXPECT_FALSE(catalog.geometry(id).indices.empty());
            if (id == finer) continue;
            EXPECT_LT(catalog.geometry(id).indices.size(), catalog.geometry(finer).indices.size());
            finer = id;
            ++levels;
        }
        EXPECT_EQ(levels, l.levels);
        // Near the camera, the shadow map takes the round shapes' fewer sides only; far away,
        // what the camera draws.
        EXPECT_EQ(catalog.casterAtSize(full, 1e4f, 1e-3f),
                  l.bevel > 0 ? full : catalog.atSize(full, 1e-3f));
        EXPECT_EQ(catalog.casterAtSize(full, 1e-3f, 1e-3f), catalog.atSize(full, 1e-3f));
        EXPECT_EQ(catalog.casterAtSize(full, 1e4f, 1e4f), full);
        EXPECT_EQ(catalog.meshOf(m), full);
    }
    // The far sphere is still a sphere.
    const auto sphere = std::uint32_t(PrimitiveShape::Sphere);
    for (const auto& v : catalog.geometry(catalog.atSize(sphere, 1e-3f)).vertices)
        EXPECT_NEAR(Vector3(v.x, v.y, v.z).magnitude(), 0.5f, 1e-4f);
}

// A far wheel has no spokes to show: its rim is one disc of the shade its rim, recess and spokes
// blend to, darker than the bright rim and lighter than the recess; the tyre stays dark.
TEST(WheelShape, TheFarWheelsRimIsAMiddleShade) {
    host::gl::ShapeKey key;
    key.shape = PrimitiveShape::Wheel;
    key.size = {1, 0.3f, 1};
    const MeshGeometry g = host::gl::shapeGeometry(key, Detail::Far);
    int rim = 0;
    for (const auto& v : g.vertices) {
        const float r = std::sqrt(v.x * v.x + v.z * v.z);
        if (r > 0.49f) {
            EXPECT_LT(v.shade, 0.3f) << "tyre at r " << r;
        }
        if (r < 0.3f) {
            EXPECT_GT(v.shade, 0.4f) << "rim at r " << r;
            EXPECT_LT(v.shade, 1.0f) << "rim at r " << r;
            ++rim;
        }
    }
    EXPECT_GT(rim, 0);
}

TEST(MeshCatalog, AnOutlineSetInCodeThatIsNotOneDrawsNothing) {
    host::gl::MeshCatalog catalog;
    host::MeshRenderer m;
    m.shape = PrimitiveShape::Extrusion;
    m.profile.points = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};  // a bow tie
    EXPECT_TRUE(catalog.geometry(catalog.meshOf(m)).indices.empty());
}

TEST(ShapeData, OutlinesAndSizesThatAreNotShapesAreReportedWithFileAndPointer) {
    const auto path =
        std::filesystem::path(HAULAGE_SOURCE_DIR) / "tests/scenarios/render/bad_shapes.json";
    const host::SceneLoadResult r = host::scenes().openFile(path);
    EXPECT_FALSE(r.loaded);
    std::string all;
    for (const auto& p : r.problems) all += p.text() + "\n";
    const char* expected[] = {
        "bad_shapes.json: /objects/0/components/0/fields/profile: a profile needs at least 3 "
        "points, found 2",
        "bad_shapes.json: /objects/1/components/0/fields/profile: the outline crosses itself: "
        "edge 0-1 meets edge 2-3",
        "bad_shapes.json: /objects/2/components/0/fields/profile: points 1 and 2 are the same",
        "bad_shapes.json: /objects/3/components/0/fields/profile: the outline encloses no area",
        "bad_shapes.json: /objects/4/components/0/fields/size: every axis of a size must be "
        "above 0",
        "bad_shapes.json: /objects/5/components/0/fields/profile/1: expected",
    };
    for (const char* e : expected) EXPECT_NE(all.find(e), std::string::npos) << e << "\n" << all;
}

}  // namespace

namespace {

using namespace rendertest;

class VehicleLook : public RenderTest {
  protected:
    std::uint32_t cameraDraws() const {
        return renderer.lastStats().draws - renderer.lastStats().shadowDraws;
    }
    std::uint64_t cameraTriangles() const {
        return renderer.lastStats().triangles - renderer.lastStats().shadowTriangles;
    }
};

// Three cars of three colours draw in as many calls as one car: the colour travels with each
// instance, not in what groups the draws.
TEST_F(VehicleLook, CarsOfEveryColourShareOneDrawAMesh) {
    load("car_side.json");
    run(2);
    capture("car_side");
    const std::uint32_t draws = cameraDraws();
    const std::uint64_t triangles = cameraTriangles();
    // The near car from its side: hub bright in the dark tyre, dark glass above the blue body.
    EXPECT_GT(fromTop(253, 155).r, 90) << fromTop(253, 155);
    EXPECT_LT(fromTop(273, 155).r, 40) << fromTop(273, 155);
    EXPECT_LT(fromTop(133, 100).b, 50) << fromTop(133, 100);
    EXPECT_TRUE(isBlue(fromTop(133, 140)) || fromTop(133, 140).b > 2 * fromTop(133, 140).r)
        << fromTop(133, 140);

    for (const char* name : {"middle car", "far car"}) {
        host::Object* car = host::scenes().current()->find(name);
        ASSERT_NE(car, nullptr) << name;
        car->setActive(false);
    }
    run(1);
    EXPECT_EQ(cameraDraws(), draws);
    EXPECT_EQ(cameraTriangles() * 3, triangles);
}

}  // namespace

namespace {

using namespace rendertest;

class WheelsTurn : public RenderTest {};

// The spinners turn the objects the wheel meshes sit on: from one frame to the next each wheel
// keeps its axle and turns about it.
TEST_F(WheelsTurn, EveryWheelShownTurnsAboutItsAxle) {
    load("wheels_turn.json");
    std::vector<const host::MeshRenderer*> wheels;
    for (host::Component* c : host::scenes().current()->componentsInOrder())
        if (auto* m = dynamic_cast<host::MeshRenderer*>(c); m && m->shape == PrimitiveShape::Wheel)
            wheels.push_back(m);
    ASSERT_EQ(wheels.size(), 8u);
    run(1);
    std::vector<host::gl::Mat4> before;
    for (const auto* w : wheels) before.push_back(host::gl::FrameBuilder::drawMatrix(w->object()));
    run(1);
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const host::gl::Mat4 a = before[i];
        const host::gl::Mat4 b = host::gl::FrameBuilder::drawMatrix(wheels[i]->object());
        const Vector3 axleA = Vector3{a[4], a[5], a[6]}.normalized();
        const Vector3 axleB = Vector3{b[4], b[5], b[6]}.normalized();
        const Vector3 spokeA = Vector3{a[0], a[1], a[2]}.normalized();
        const Vector3 spokeB = Vector3{b[0], b[1], b[2]}.normalized();
        const std::string path = wheels[i]->object().transform().parent()->object().name + "/" +
                                 wheels[i]->object().name;
        EXPECT_GT(host::dot(axleA, axleB), 0.9999f) << path << " keeps its axle";
        EXPECT_LT(host::dot(spokeA, spokeB), 0.999f) << path << " turns";
    }
}

}  // namespace
