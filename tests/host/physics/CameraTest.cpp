// Cameras: the main camera, depth order, and the conversions between world, screen and rays.
#include "host/render/Camera.h"

#include "PhysicsFixture.h"
#include "host/input/Input.h"

namespace physics_test {
namespace {

class CameraTest : public PhysicsFixture {
  protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        input().setScreenSize(800, 480);
    }
    Camera& camera(const std::string& name, Vector3 at, Vector3 euler,
                   std::string tag = "Untagged") {
        Object& o = scene.createObject(name);
        o.tag = std::move(tag);
        o.transform().setPosition(at);
        o.transform().setEulerAngles(euler);
        return o.addComponent<Camera>();
    }
};

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
    EXPECT_EQ(Camera::main(scene), nullptr);
    Camera& other = camera("other", {}, {});
    Camera& first = camera("first", {}, {}, "MainCamera");
    Camera& second = camera("second", {}, {}, "MainCamera");
    EXPECT_EQ(Camera::main(scene), &first);
    first.setEnabled(false);
    EXPECT_EQ(Camera::main(scene), &second);
    second.object().setActive(false);
    EXPECT_EQ(Camera::main(scene), nullptr);
    first.setEnabled(true);
    EXPECT_EQ(Camera::main(scene), &first);
    (void)other;
}

TEST_F(CameraTest, AllEnabledInDepthOrder) {
    Camera& hud = camera("hud", {}, {});
    hud.depth = 5;
    Camera& world = camera("world", {}, {});
    world.depth = -1;
    Camera& off = camera("off", {}, {});
    off.setEnabled(false);
    Camera& tie = camera("tie", {}, {});
    tie.depth = 5;
    EXPECT_EQ(Camera::allEnabled(scene), (std::vector<Camera*>{&world, &hud, &tie}));
}

// World -> screen -> world comes back, for both projections and a part-screen viewport.
struct ProjectionCase {
    const char* name;
    bool orthographic;
    ViewportRect rect;
};

class ProjectionTest : public CameraTest, public ::testing::WithParamInterface<ProjectionCase> {};

TEST_P(ProjectionTest, ScreenPointsRoundTripAndMatchTheMatrices) {
    Camera& c = camera("cam", {2, 3, -4}, {20, 30, 5});
    c.orthographic = GetParam().orthographic;
    c.orthographicSize = 3;
    c.fieldOfView = 50;
    c.rect = GetParam().rect;
    Vector3 world = c.transform().transformPoint({1.5f, -0.7f, 9});
    Vector3 screen = c.worldToScreenPoint(world);
    EXPECT_NEAR(screen.z, 9, 1e-3f);
    EXPECT_NEAR(distance(c.screenToWorldPoint(screen), world), 0, 1e-3f);
    // The drawing matrices put the point at the same place in the viewport.
    auto v = c.viewMatrix(), p = c.projectionMatrix();
    float eye[4], clip[4];
    for (int r = 0; r < 4; ++r)
        eye[r] =
            v[0 * 4 + r] * world.x + v[1 * 4 + r] * world.y + v[2 * 4 + r] * world.z + v[3 * 4 + r];
    for (int r = 0; r < 4; ++r)
        clip[r] = p[0 * 4 + r] * eye[0] + p[1 * 4 + r] * eye[1] + p[2 * 4 + r] * eye[2] +
                  p[3 * 4 + r] * eye[3];
    Vector3 vp = c.worldToViewportPoint(world);
    EXPECT_NEAR((clip[0] / clip[3] + 1) / 2, vp.x, 1e-4f);
    EXPECT_NEAR((clip[1] / clip[3] + 1) / 2, vp.y, 1e-4f);
    // The screen point sits inside the camera's own part of the screen.
    Rect r = c.pixelRect();
    EXPECT_NEAR(screen.x, r.x + vp.x * r.width, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(
    Projections, ProjectionTest,
    ::testing::Values(ProjectionCase{"perspective", false, {0, 0, 1, 1}},
                      ProjectionCase{"orthographic", true, {0, 0, 1, 1}},
                      ProjectionCase{"perspective_right_half", false, {0.5f, 0, 0.5f, 1}},
                      ProjectionCase{"orthographic_corner", true, {0.1f, 0.2f, 0.3f, 0.4f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, ScreenCentreAndEdgesOfAPerspectiveCamera) {
    Camera& c = camera("cam", {}, {});
    c.fieldOfView = 90;  // the top edge is 45 degrees up
    Vector3 centre = c.worldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 400, 1e-3f);
    EXPECT_NEAR(centre.y, 240, 1e-3f);
    EXPECT_NEAR(c.worldToScreenPoint({0, 10, 10}).y, 480, 1e-2f);
    EXPECT_NEAR(c.worldToScreenPoint({10 * 800.0f / 480, 0, 10}).x, 800, 1e-2f);
    // Origin bottom-left: a point below and left of the axis is below and left of centre.
    Vector3 low = c.worldToScreenPoint({-1, -1, 10});
    EXPECT_LT(low.x, 400);
    EXPECT_LT(low.y, 240);
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
    Camera& c = camera("cam", {0, 0, -10}, {});
    c.orthographic = true;
    c.orthographicSize = 5;
    EXPECT_NEAR(c.worldToScreenPoint({0, 5, 0}).y, 480, 1e-2f);
    EXPECT_NEAR(c.worldToScreenPoint({0, 5, 50}).y, 480, 1e-2f);  // no perspective
    Ray ray = c.screenPointToRay(Vector2{800, 240});
    EXPECT_NEAR(distance(ray.direction, {0, 0, 1}), 0, 1e-5f);
    EXPECT_NEAR(ray.origin.x, 5 * 800.0f / 480, 1e-3f);
}

// The ray through the pixel where an object is drawn hits that object, from a camera turned
// every which way.
TEST_F(CameraTest, RayThroughTheDrawnPixelHitsTheObject) {
    Camera& c = camera("cam", {1, 6, -8}, {28, -15, 10});
    struct Target {
        const char* name;
        Vector3 local;  // in front of the camera
    };
    std::vector<Target> targets{
        {"left", {-3, 1, 12}}, {"centre", {0, 0, 10}}, {"low_right", {4, -2.5f, 14}}};
    for (const Target& t : targets)
        box(t.name, c.transform().transformPoint(t.local), {0.5f, 0.5f, 0.5f});
    for (const Target& t : targets) {
        Vector3 pixel = c.worldToScreenPoint(c.transform().transformPoint(t.local));
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast(scene, c.screenPointToRay(pixel), hit)) << t.name;
        EXPECT_EQ(hit.object()->name, t.name);
        EXPECT_NEAR(hit.distance, distance(c.transform().position(), hit.point), 1.0f);
    }
    // A pixel where nothing is drawn finds nothing.
    RaycastHit hit;
    EXPECT_FALSE(Physics::raycast(scene, c.screenPointToRay(Vector2{5, 470}), hit));
}

TEST_F(CameraTest, RayStartsOnTheNearPlane) {
    Camera& c = camera("cam", {0, 0, 0}, {0, 90, 0});  // looking along +x
    c.nearClipPlane = 0.5f;
    Ray r = c.screenPointToRay(Vector2{400, 240});
    EXPECT_NEAR(distance(r.origin, {0.5f, 0, 0}), 0, 1e-5f);
    EXPECT_NEAR(distance(r.direction, {1, 0, 0}), 0, 1e-5f);
}

}  // namespace
}  // namespace physics_test
