// What scene files can set on physics components, and how bad physics data is reported.
#include <nlohmann/json.hpp>

#include "host/core/Log.h"
#include "host/physics/Deck.h"
#include "host/render/Camera.h"

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using SceneDataTest = PhysicsFixture;

// Each component type, and fields a level designer sets on it.
struct FieldsCase {
    // Name the component is registered under: the key passed to Registry::find, and the label in
    // failure messages.
    const char* type;
    std::vector<const char*> fields;
};

// Walks the table and looks up each type, then each field on it, in the shared Registry. Field
// names are matched by exact spelling, so renaming a binding breaks scene files and this test
// alike.
TEST_F(SceneDataTest, ComponentsAreRegisteredWithTheirFields) {
    std::vector<FieldsCase> cases{
        {"BoxCollider", {"isTrigger", "center", "size"}},
        {"SphereCollider", {"isTrigger", "radius"}},
        {"CapsuleCollider", {"radius", "height", "direction"}},
        {"MeshCollider", {"vertices", "triangles", "convex"}},
        {"TerrainCollider", {"size", "resolution", "heights"}},
        {"Rigidbody", {"mass", "isKinematic", "interpolation", "centerOfMass", "useGravity"}},
        {"WheelCollider", {"radius", "suspensionDistance", "suspensionSpring", "motorTorque"}},
        {"CharacterController", {"height", "radius", "slopeLimit", "stepOffset"}},
        {"Deck", {"cargo"}},
        {"Camera", {"fieldOfView", "orthographic", "orthographicSize", "depth", "rect"}},
    };
    for (const FieldsCase& c : cases) {
        const ComponentType* t = Registry::instance().find(c.type);
        // ASSERT rather than EXPECT, because the next line dereferences t: a missing type ends the
        // test there, while a missing field is noted and the loop goes on.
        ASSERT_NE(t, nullptr) << c.type;
        for (const char* f : c.fields) EXPECT_NE(t->field(f), nullptr) << c.type << "." << f;
    }
}

TEST_F(SceneDataTest, InterpolationAndViewportReadFromSceneValues) {
    const FieldBinding* interp = Registry::instance().find("Rigidbody")->field("interpolation");
    Object& o = scene.createObject("car");
    auto& rb = body(o);
    FieldContext ctx;
    std::string err;
    EXPECT_TRUE(interp->set(rb, Json("Interpolate"), ctx, err));
    EXPECT_EQ(rb.interpolation, RigidbodyInterpolation::Interpolate);
    // An unknown name must be refused, and the error text has to offer an accepted value, here by
    // containing "Interpolate".
    EXPECT_FALSE(interp->set(rb, Json("Smooth"), ctx, err));
    EXPECT_NE(err.find("Interpolate"), std::string::npos);
    const FieldBinding* rect = Registry::instance().find("Camera")->field("rect");
    auto& cam = o.addComponent<Camera>();
    // The four numbers fill ViewportRect in order, so the array becomes {0.5, 0, 0.5, 1}. The
    // two-number array further down must be refused rather than padded.
    EXPECT_TRUE(rect->set(cam, Json::parse("[0.5, 0, 0.5, 1]"), ctx, err));
    EXPECT_EQ(cam.rect, (ViewportRect{0.5f, 0, 0.5f, 1}));
    EXPECT_FALSE(rect->set(cam, Json::parse("[0.5, 0]"), ctx, err));
}

// Terrain and mesh data that cannot make a shape: one line naming the scene, the object path
// and the field; the collider is left out and nothing else breaks.
struct BadShapeCase {
    const char* name;
    // Text looked for anywhere in the reported line. It may run past the field name, as
    // resolution_past_int does to pin the whole message.
    const char* field;
    // A plain function pointer, so the lambdas in the table can't capture anything.
    void (*make)(Object&);
};

class BadShapeTest : public PhysicsFixture, public ::testing::WithParamInterface<BadShapeCase> {};

TEST_P(BadShapeTest, IsReportedAndLeftOut) {
    // Set before the bad component is made, because the expected line starts with this file name.
    scene.setSourceFile("level3.json");
    Object& parent = scene.createObject("terrain");
    Object& o = scene.createObject("hill", &parent);
    GetParam().make(o);
    // The crate is added after the bad collider and sits straight under the ray. Hitting it shows
    // that the failed shape neither stops later colliders from being built nor gets in the way
    // itself.
    box("crate", {0, 5, 0});
    RaycastHit hit;
    EXPECT_TRUE(Physics::raycast(scene, {0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.object()->name, "crate");
    bool reported = false;
    for (const std::string& line : Log::instance().sinceSceneStart())
        if (line.find("physics: level3.json: terrain/hill: ") == 0 &&
            line.find(GetParam().field) != std::string::npos)
            reported = true;
    EXPECT_TRUE(reported);
    frames(2);
}

INSTANTIATE_TEST_SUITE_P(
    Data, BadShapeTest,
    ::testing::Values(BadShapeCase{"heights", "TerrainCollider.heights",
                                   [](Object& o) {
                                       auto& t = o.addComponent<TerrainCollider>();
                                       // Resolution 3 calls for 3 x 3 = 9 heights, and only 4 are
                                       // given.
                                       t.resolution = 3;
                                       t.heights = {0, 1, 2, 3};
                                   }},
                      // The count asked for is worked out without overflowing an int.
                      BadShapeCase{"resolution_past_int",
                                   "TerrainCollider.heights: expected 4611686014132420609 values "
                                   "(resolution 2147483647 squared), found 4",
                                   [](Object& o) {
                                       auto& t = o.addComponent<TerrainCollider>();
                                       t.resolution = 2147483647;
                                       t.heights = {0, 1, 2, 3};
                                   }},
                      BadShapeCase{"triangle_index", "MeshCollider.triangles",
                                   [](Object& o) {
                                       auto& m = o.addComponent<MeshCollider>();
                                       m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
                                       // Three vertices allow indices 0 to 2, so 7 points past the
                                       // end.
                                       m.triangles = {0, 1, 7};
                                   }},
                      BadShapeCase{"moving_terrain", "TerrainCollider.heights",
                                   [](Object& o) {
                                       // The Rigidbody shares the object with the terrain, which
                                       // makes it a moving one; the report is still filed under
                                       // the heights field.
                                       o.addComponent<Rigidbody>();
                                       auto& t = o.addComponent<TerrainCollider>();
                                       t.heights = {0, 0, 0, 0};
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneDataTest, StaticMeshIsGroundAndMovingMeshIsItsHull) {
    Object& floor = scene.createObject("floor");
    auto& m = floor.addComponent<MeshCollider>();
    m.vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // Both triangles are wound to face up: for the first, (v2 - v0) x (v1 - v0) = (10, 0, 10) x
    // (10, 0, 0) = (0, 100, 0).
    m.triangles = {0, 2, 1, 0, 3, 2};
    Object& rock = scene.createObject("rock");
    rock.transform().setPosition({0, 3, 0});
    auto& hull = rock.addComponent<MeshCollider>();
    // Pushes the eight corners of a unit cube centred on the object's origin; the triangle list
    // stays empty, so the points alone must give the shape.
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f}) hull.vertices.push_back({x, y, z});  // no triangles
    body(rock);
    frames(120);
    // The hull reaches 0.5 below its origin, so at rest on the floor at y = 0 the rock stands at
    // 0.5.
    EXPECT_NEAR(rock.transform().position().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace physics_test
