// The draw list built from a scene, before any GL: draw matrices against the transforms, the
// normal matrix, camera views (order, viewports, which ones clear), UI order against the
// order taps use, mesh sorting, GUI order and screen placement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "host/anim/Animation.h"
#include "host/core/Object.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/input/Input.h"
#include "host/platform/HeadlessPlatform.h"
#include "host/render/Camera.h"
#include "host/render/Gui.h"
#include "host/render/MeshRenderer.h"
#include "host/render/Texture.h"
#include "host/render/font/Font.h"
#include "host/render/gl/FrameBuilder.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "host/ui/UiSystem.h"

using namespace host;
using namespace host::gl;

namespace {

// Checks the draw list as plain data, with no GL context. Tests build a small scene, or pass none,
// then compare the matrices, cameras, meshes and screen vertices that come out with values worked
// out from the transforms or by hand. The fixture resets the process-wide state before each test
// and keeps one builder for the whole test, so that what a build leaves in it can be read
// afterwards. Both the input's screen and the default target are 400 x 200, which the expected
// pixel positions rely on.
class FrameBuild : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        input().setScreenSize(400, 200);
    }
    // Each call fills a new list, so a list taken earlier does not follow later changes to the
    // scene; build again to see them.
    DrawList build(const Scene* s, int w = 400, int h = 200) {
        DrawList out;
        builder.build(s, w, h, out);
        return out;
    }
    FrameBuilder builder;
};

// The matrix is stored by columns: n[0], n[1] and n[2] are where the x axis goes.
Vector3 apply(const Mat3& n, Vector3 v) {
    return {n[0] * v.x + n[3] * v.y + n[6] * v.z, n[1] * v.x + n[4] * v.y + n[7] * v.z,
            n[2] * v.x + n[5] * v.y + n[8] * v.z};
}

// The turned child under an unevenly scaled parent shears the result, which one position, rotation
// and scale could not express. The matrix therefore has to be the product of the whole chain.
TEST_F(FrameBuild, DrawMatrixPlacesPointsAsTheTransformsDo) {
    Scene scene;
    Object& a = scene.createObject("a");
    Object& b = scene.createObject("b", &a);
    Object& c = scene.createObject("c", &b);
    a.transform().setLocalPosition({1, 2, 3});
    a.transform().setLocalEulerAngles({10, 30, 50});
    a.transform().setLocalScale({2, 1, 0.5f});
    b.transform().setLocalPosition({-4, 0, 2});
    b.transform().setLocalEulerAngles({0, -70, 20});
    c.transform().setLocalPosition({0.5f, 0.25f, -1});
    c.transform().setLocalScale({1, 3, 1});
    const Mat4 m = FrameBuilder::drawMatrix(c);
    // The origin shows the translation alone; the other two points bring in rotation and scale.
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0.3f, -2, 5}}) {
        const Vector3 want = c.transform().transformPoint(p), got = transformPoint(m, p);
        EXPECT_NEAR(got.x, want.x, 1e-4f);
        EXPECT_NEAR(got.y, want.y, 1e-4f);
        EXPECT_NEAR(got.z, want.z, 1e-4f);
    }
}

// Uneven scale is what makes this hard. Leaving the turn aside, t1 = (1, 2, 0) stretches to (3, 1,
// 0) and the normal (-2, 1, 1) to (-6, 0.5, 2), whose dot product is -17.5. Dividing the normal by
// the scale instead gives (-2/3, 2, 0.5), and the product is 0.
TEST_F(FrameBuild, NormalsStaySquareToTurnedAndStretchedSurfaces) {
    const Mat4 m = fromTrs({0, 0, 0}, Quaternion::euler(20, 35, -60), {3, 0.5f, 2});
    const Mat3 n = normalMatrix(m);
    // A surface spanned by two directions, and its normal: after the matrix the normal must
    // still be square to both.
    const Vector3 t1{1, 2, 0}, t2{0, 1, -1}, normal = cross(t1, t2);
    // Directions are differences of points, so the image of the origin is taken off to drop any
    // translation.
    const Vector3 o = transformPoint(m, {});
    const Vector3 w1 = transformPoint(m, t1) - o, w2 = transformPoint(m, t2) - o;
    const Vector3 wn = apply(n, normal).normalized();
    EXPECT_NEAR(dot(wn, w1.normalized()), 0, 1e-4f);
    EXPECT_NEAR(dot(wn, w2.normalized()), 0, 1e-4f);
}

TEST_F(FrameBuild, AnimationPoseMovesWhatIsDrawnNotTheObject) {
    Scene scene;
    Object& walker = scene.createObject("walker");
    Object& body = scene.createObject("body", &walker);
    auto& anim = walker.addComponent<Animation>();
    anim.clips = {{"dig", 1.0f, true, "", {}}};
    ASSERT_TRUE(anim.play("dig"));
    anim.advance(0.5f);  // half way: bowed furthest
    const Pose pose = anim.pose();
    // Without a visible bow the comparisons below would hold even if the pose were ignored.
    ASSERT_GT(std::fabs(pose.euler.x), 1.0f);
    const Mat4 m = FrameBuilder::drawMatrix(body);
    const Vector3 top = transformPoint(m, {0, 1, 0});
    // Walker and body both rest at the origin, unturned and unscaled, so the pose by itself is the
    // whole expected matrix.
    const Vector3 want = Quaternion::euler(pose.euler) * Vector3{0, 1, 0} + pose.offset;
    EXPECT_NEAR(top.y, want.y, 1e-4f);
    EXPECT_NEAR(top.z, want.z, 1e-4f);
    EXPECT_EQ(body.transform().transformPoint({0, 1, 0}), (Vector3{0, 1, 0}));
}

// A leg two levels below the player swings about its hip with the clip, a tail about its
// pivot at its top; the body beside them does not, and none of the objects itself moves.
TEST_F(FrameBuild, LimbsOfAPlayingClipSwingWhereTheyAreDrawn) {
    Scene scene;
    scene.beginBuild();
    Object& walker = scene.createObject("walker");
    Object& legs = scene.createObject("legs", &walker);
    Object& hip = scene.createObject("hip", &legs);
    // The hip is 1 up and the leg 1 below it, so the leg's own origin rests at the world origin.
    hip.transform().setLocalPosition({0, 1, 0});
    Object& leg = scene.createObject("leg", &hip);
    leg.transform().setLocalPosition({0, -1, 0});
    Object& body = scene.createObject("body", &walker);
    Object& tail = scene.createObject("tail", &walker);
    tail.transform().setLocalPosition({0, 1, -1});
    tail.transform().setLocalScale({1, 2, 1});
    auto& anim = walker.addComponent<Animation>();
    // Limbs are named by their path from the walker. The tail's last triple is its pivot in its
    // own unscaled space: 0.5 up, doubled by its scale, is 1 above its position, at (0, 2, -1).
    anim.clips = {{"stride",
                   1.0f,
                   true,
                   "none",
                   {{"legs/hip", {30, 0, 0}, 0, {}}, {"tail", {30, 0, 0}, 0, {0, 0.5f, 0}}}}};
    scene.finishBuild();
    ASSERT_TRUE(anim.play("stride"));
    anim.advance(0.25f);  // a quarter through: the swing at its peak
    const Vector3 foot = transformPoint(FrameBuilder::drawMatrix(leg), {0, 0, 0});
    // The foot hangs 1 below the hip, so a 30 degree turn moves it sin 30 = 0.5 along z and lifts
    // it to 1 - cos 30 = 0.13.
    const Vector3 want = Vector3{0, 1, 0} + Quaternion::euler({30, 0, 0}) * Vector3{0, -1, 0};
    EXPECT_NEAR(foot.y, want.y, 1e-4f);
    EXPECT_NEAR(foot.z, want.z, 1e-4f);
    EXPECT_GT(std::fabs(foot.z), 0.4f);
    EXPECT_EQ(transformPoint(FrameBuilder::drawMatrix(body), {0, 1, 0}), (Vector3{0, 1, 0}));
    EXPECT_EQ(leg.transform().position(), (Vector3{0, 0, 0}));
    const Mat4 tailMatrix = FrameBuilder::drawMatrix(tail);
    // The pivot is the one point of the tail that the swing must leave in place.
    const Vector3 root = transformPoint(tailMatrix, {0, 0.5f, 0});
    EXPECT_NEAR(root.y, 2, 1e-4f);
    EXPECT_NEAR(root.z, -1, 1e-4f);
    const Vector3 tip = transformPoint(tailMatrix, {0, -0.5f, 0});
    // The tip rests at height 1 - 0.5 * 2 = 0, which is 2 below the pivot, hence the arm of (0,
    // -2, 0).
    const Vector3 tipWant = Vector3{0, 2, -1} + Quaternion::euler({30, 0, 0}) * Vector3{0, -2, 0};
    EXPECT_NEAR(tip.y, tipWant.y, 1e-4f);
    EXPECT_NEAR(tip.z, tipWant.z, 1e-4f);
    // Once stopped, the clip must leave no swing behind in the drawn matrix.
    anim.stop();
    EXPECT_NEAR(transformPoint(FrameBuilder::drawMatrix(leg), {0, 0, 0}).z, 0, 1e-5f);
}

TEST_F(FrameBuild, CamerasInDepthOrderWithViewportsAndClears) {
    Scene scene;
    // Cameras are made out of depth order on purpose, so that creation order cannot pass for
    // sorting.
    auto cam = [&](const char* name, float depth, ViewportRect r) -> Camera& {
        Camera& c = scene.createObject(name).addComponent<Camera>();
        c.depth = depth;
        c.rect = r;
        return c;
    };
    cam("controls", 2, {0, 0, 1, 1});
    cam("mirror", 1, {0.5f, 0.5f, 0.5f, 0.5f});
    cam("main", 0, {0, 0, 1, 1});
    // Starts at 1.2 * 400 = 480, past the right edge of the target, so it has nothing to draw into
    // and is dropped.
    cam("off screen", 3, {1.2f, 0, 0.5f, 1});
    // Its depth of -1 would put it first, so a disabled camera that slipped through would shift
    // every index below.
    Camera& gone = cam("disabled", -1, {0, 0, 1, 1});
    gone.setEnabled(false);
    const DrawList d = build(&scene);
    ASSERT_EQ(d.cameras.size(), 3u);
    // main clears all; the inset mirror clears its box; the controls camera draws over.
    EXPECT_EQ(d.cameras[0].width, 400);
    // A box at (0.5, 0.5) of half size gives x = 200, y = 100 and width 200 on this target.
    EXPECT_TRUE(d.cameras[0].clearColor);
    EXPECT_EQ(d.cameras[1].x, 200);
    EXPECT_EQ(d.cameras[1].y, 100);
    EXPECT_EQ(d.cameras[1].width, 200);
    EXPECT_TRUE(d.cameras[1].clearColor);
    EXPECT_FALSE(d.cameras[2].clearColor);
}

TEST_F(FrameBuild, ProjectionFollowsTheViewportAspect) {
    Scene scene;
    Camera& c = scene.createObject("cam").addComponent<Camera>();
    c.transform().setPosition({0, 0, -10});
    Object& target = scene.createObject("target");
    target.transform().setPosition({3, 1, 0});
    // The screen the behaviours read is 400 x 200, the target another shape: a world point
    // lands at the same fraction of the view either way.
    for (auto [w, h] : {std::pair{400, 200}, std::pair{300, 300}}) {
        const DrawList d = build(&scene, w, h);
        ASSERT_EQ(d.cameras.size(), 1u);
        const Mat4& vp = d.cameras[0].viewProjection;
        const Vector3 p = target.transform().position();
        // Clip coordinates from a matrix stored by columns; dividing by cw gives the place in the
        // view, from -1 to 1.
        const float cx = vp[0] * p.x + vp[4] * p.y + vp[8] * p.z + vp[12];
        const float cy = vp[1] * p.x + vp[5] * p.y + vp[9] * p.z + vp[13];
        const float cw = vp[3] * p.x + vp[7] * p.y + vp[11] * p.z + vp[15];
        const float aspect = float(w) / float(h);
        // Half the height seen 10 units away with a 60 degree vertical view, about 5.77. The
        // target's y is 1 / 5.77 = 0.17 in both shapes, while its x is 3 / 11.55 = 0.26 at 2:1 and
        // 0.52 at 1:1.
        const float half = std::tan(30 * kDeg2Rad) * 10;
        EXPECT_NEAR(cx / cw, 3 / (half * aspect), 1e-4f) << w << " x " << h;
        EXPECT_NEAR(cy / cw, 1 / half, 1e-4f);
    }
}

TEST_F(FrameBuild, SeeThroughMeshesAreKeptApartAndNothingDrawsWithoutACamera) {
    Scene scene;
    auto& solid = scene.createObject("solid").addComponent<MeshRenderer>();
    auto& glass = scene.createObject("glass").addComponent<MeshRenderer>();
    glass.color.a = 0.5f;
    // The shape marks the solid mesh, so the check below shows which of the two went into the
    // opaque list.
    solid.shape = PrimitiveShape::Capsule;
    EXPECT_TRUE(build(&scene).opaque.empty());  // no camera yet
    scene.createObject("cam").addComponent<Camera>();
    const DrawList d = build(&scene);
    ASSERT_EQ(d.opaque.size(), 1u);
    ASSERT_EQ(d.transparent.size(), 1u);
    EXPECT_EQ(d.opaque[0].shape, PrimitiveShape::Capsule);
    EXPECT_EQ(d.transparent[0].color.a, 0.5f);
}

TEST_F(FrameBuild, UiIsDrawnInTheOrderTapsSeeIt) {
    Scene scene;
    scene.beginBuild();
    // Canvases are made as roots; the inner one is moved under its parent further down.
    auto canvasWith = [&](const char* name, int order) -> Object& {
        Object& o = scene.createObject(name);
        o.addComponent<Canvas>().sortingOrder = order;
        return o;
    };
    Object& top = canvasWith("top", 5);
    Object& bottom = canvasWith("bottom", -1);
    auto widget = [&](const char* name, Object& parent) -> Object& {
        Object& o = scene.createObject(name, &parent);
        o.addComponent<RectTransform>();
        o.addComponent<Image>();
        return o;
    };
    Object& panel = widget("panel", top);
    widget("icon", panel);
    scene.createObject("label", &panel).addComponent<Text>().text = "hi";
    // An inactive widget between the others would show up as a difference in size or order if the
    // two sides treated it differently.
    Object& hidden = widget("hidden", panel);
    hidden.setActive(false);
    Object& inner = canvasWith("inner", 0);  // a canvas of its own under the bottom one
    inner.transform().setParent(&bottom.transform());
    widget("innerIcon", inner);
    widget("back", bottom);
    scene.finishBuild();

    // The build has to come first, since uiOrder() reports what the builder gathered during it.
    // The scene has no camera, yet its UI still yields vertices.
    DrawList d = build(&scene);
    const std::vector<Graphic*> want = UiSystem::of(scene).drawOrder();
    // Stops the test on a difference in length, which keeps the indexing below within both lists.
    ASSERT_EQ(builder.uiOrder().size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(builder.uiOrder()[i], want[i]) << i << ": " << want[i]->object().path();
    EXPECT_FALSE(d.screenVertices.empty());
}

TEST_F(FrameBuild, GuiDrawsByDepthThenCallOrderWithYTurnedUp) {
    auto tex = textures().add("t", Bitmap(1, 1));
    Gui& g = gui();
    g.beginPass();
    g.setDepth(0);
    g.setColor({1, 0, 0, 1});
    g.drawTexture({10, 20, 30, 40}, tex);  // drawn first, on top (depth 0)
    g.setDepth(5);
    g.setColor({0, 1, 0, 1});
    g.drawTexture({0, 0, 10, 10}, tex);  // underneath
    g.setDepth(0);
    g.setColor({0, 0, 1, 1});
    g.drawTexture({50, 50, 10, 10}, tex);  // after the red one, same depth
    // No scene at all: the GUI calls alone must produce the quads.
    const DrawList d = build(nullptr);
    // Three rectangles of two triangles each, 18 vertices, so the quads begin at 0, 6 and 12. The
    // higher depth comes first and is painted over by the lower.
    ASSERT_EQ(d.screenVertices.size(), 18u);
    EXPECT_EQ(d.screenVertices[0].g, 255);  // green first
    EXPECT_EQ(d.screenVertices[6].r, 255);
    EXPECT_EQ(d.screenVertices[12].b, 255);
    // The red rectangle's bottom-left corner: GUI (10, 60) is 140 up from the bottom.
    EXPECT_FLOAT_EQ(d.screenVertices[6].x, 10);
    // GUI y runs down from the top: 200 - (20 + 40) = 140.
    EXPECT_FLOAT_EQ(d.screenVertices[6].y, 140);
}

// Reports a test banner at the top and, when asked, an interstitial over everything.
class AdsOnScreen : public HeadlessPlatform {
  public:
    // Changed by the test while the platform services own the object; the next build picks it up.
    bool interstitial = false;
    bool interstitialShowing() const override { return interstitial; }
    std::vector<AdPlaceholder> visibleBanners() const override {
        return {{AdKind::Banner, 1, "unit", AdSize::Banner, AdPosition::Top}};
    }
};

// The smallest rectangle around a run of vertices. The run must hold at least one, since the first
// is read before the loop.
Rect bounds(const std::vector<QuadVertex>& v, std::size_t first, std::size_t count) {
    float x0 = v[first].x, x1 = x0, y0 = v[first].y, y1 = y0;
    for (std::size_t i = first; i < first + count; ++i) {
        x0 = std::min(x0, v[i].x), x1 = std::max(x1, v[i].x);
        y0 = std::min(y0, v[i].y), y1 = std::max(y1, v[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

TEST_F(FrameBuild, TestAdsShowWhereTheNetworkWouldPutThem) {
    auto services = std::make_unique<AdsOnScreen>();
    // Taken before the move, which leaves the pointer empty; the test still needs the object to
    // switch the interstitial on.
    AdsOnScreen& ads = *services;
    setPlatformServices(std::move(services));
    DrawList d = build(nullptr);
    // A 320 x 50 banner centred along the top of the 400 x 200 screen, labelled.
    ASSERT_GE(d.screenVertices.size(), 6u);
    // Centred: (400 - 320) / 2 = 40 from the left. At the top: 200 - 50 = 150 from the bottom.
    EXPECT_EQ(bounds(d.screenVertices, 0, 6), (Rect{40, 150, 320, 50}));
    // The label is recognised by its texture, as text is drawn from the font's atlas.
    const auto labelled =
        std::find_if(d.screenBatches.begin(), d.screenBatches.end(),
                     [](const Batch& b) { return b.texture == font::Font::standard().atlas(); });
    ASSERT_NE(labelled, d.screenBatches.end());
    EXPECT_GT(labelled->count, 0u);
    // The text must not hang below the banner's lower edge at 150.
    EXPECT_GE(bounds(d.screenVertices, labelled->first, labelled->count).y, 150.0f);
    // An interstitial covers the whole screen, over the banner.
    ads.interstitial = true;
    // The earlier list is a snapshot, so the change needs another build.
    d = build(nullptr);
    bool covered = false;
    const std::size_t bannerEnd = 12;  // the banner's frame and fill
    // Steps a quad at a time from after the banner, so a full-screen quad counts only if it is
    // drawn over the banner.
    for (std::size_t i = bannerEnd; i + 6 <= d.screenVertices.size(); i += 6)
        covered |= bounds(d.screenVertices, i, 6) == Rect{0, 0, 400, 200};
    EXPECT_TRUE(covered);
}

}  // namespace
