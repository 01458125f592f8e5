// Drawn components: their scene-data fields, world bounds through the transform (the sprite
// bounds that backgrounds are sized by), and which renderers count as visible.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/render/MeshRenderer.h"
#include "host/render/SpriteRenderer.h"
#include "host/render/TextMesh.h"

using namespace host;

namespace {

// Gives each test an empty scene and one known texture. Most tests build objects in the scene,
// fill component fields through the registry or directly, then compare world bounds with figures
// worked out by hand.
class Renderers : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        Bitmap picture(200, 100);
        // Registered in memory, so "picture" resolves by name with no image file. Its 2:1 shape
        // makes a swap of width and height show up.
        textures().add("picture", picture);
    }
    void TearDown() override { resetProcessState(); }

    // Sets a field as the scene loader does; returns the error, empty on success.
    static std::string set(Component& c, const char* field, const Json& value) {
        // The lookup goes by the component's registered type, so a test fails here with a readable
        // message if the type or field name is not registered.
        const ComponentType* t = Registry::instance().typeOf(c);
        if (!t) return "type not registered";
        const FieldBinding* f = t->field(field);
        if (!f) return std::string("no field ") + field;
        FieldContext ctx;
        std::string err;
        // An empty string means success, so a setter that refuses a value has to fill err for the
        // tests to notice.
        return f->set(c, value, ctx, err) ? std::string() : err;
    }

    static void expectNear(Vector3 got, Vector3 want, const std::string& what) {
        EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
        EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
        EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
    }

    // Constructed before SetUp and destroyed after TearDown, so both resets happen while the scene
    // exists.
    Scene scene_;
};

}  // namespace

TEST_F(Renderers, SpriteBoundsFollowPixelsPerUnitPivotAndTransform) {
    struct Case {
        const char* what;
        float ppu;
        // A fraction of the picture, with {0, 0} at the bottom left. The pivot is the point that
        // lands on the object's position.
        Vector2 pivot;
        Vector3 position, euler, scale;
        bool flipX;
        Vector3 center, size;
    };
    // The picture is 200 x 100 pixels: 2 x 1 units at 100 pixels a unit.
    const Case cases[] = {
        {"default", 100, {0.5f, 0.5f}, {3, 4, 5}, {}, {1, 1, 1}, false, {3, 4, 5}, {2, 1, 0}},
        {"50 ppu", 50, {0.5f, 0.5f}, {}, {}, {1, 1, 1}, false, {0, 0, 0}, {4, 2, 0}},
        {"scaled", 100, {0.5f, 0.5f}, {}, {}, {2, 3, 1}, false, {0, 0, 0}, {4, 3, 0}},
        {"pivot bottom-left",
         100,
         {0, 0},
         {1, 1, 0},
         {},
         {1, 1, 1},
         false,
         {2, 1.5f, 0},
         {2, 1, 0}},
        {"flipped about its pivot",
         100,
         {0, 0},
         {1, 1, 0},
         {},
         {1, 1, 1},
         true,
         {0, 1.5f, 0},
         {2, 1, 0}},
        {"quarter turn", 100, {0.5f, 0.5f}, {}, {0, 0, 90}, {1, 1, 1}, false, {}, {1, 2, 0}},
    };
    for (const Case& c : cases) {
        Object& o = scene_.createObject(c.what);
        auto& r = o.addComponent<SpriteRenderer>();
        r.sprite = loadSprite("picture", c.ppu, c.pivot);
        r.flipX = c.flipX;
        o.transform().setPosition(c.position);
        o.transform().setEulerAngles(c.euler);
        o.transform().setLocalScale(c.scale);
        // With the pivot at {0, 0} and the position at {1, 1, 0}, the 2 x 1 sprite spans x 1 to 3
        // and y 1 to 2, so its centre is {2, 1.5}. Flipping mirrors it about the pivot to x -1 to
        // 1, which moves the centre to x 0. The quarter turn swaps width and height, because the
        // bounds stay aligned to the world axes.
        Bounds b = r.bounds();
        expectNear(b.center, c.center, std::string(c.what) + " centre");
        expectNear(b.size, c.size, std::string(c.what) + " size");
    }
}

TEST_F(Renderers, SpriteBoundsIncludeTheParentsScale) {
    Object& parent = scene_.createObject("parent");
    parent.transform().setLocalScale({2, 2, 2});
    Object& child = scene_.createObject("child", &parent);
    auto& r = child.addComponent<SpriteRenderer>();
    ASSERT_EQ(set(r, "sprite", "picture"), "");
    // 2 x 1 units at the default 100 pixels a unit, doubled by the parent alone, as the child's
    // own scale is left unset.
    expectNear(r.bounds().size, {4, 2, 0}, "size");
    // Without a sprite the bounds collapse to zero size, and asking for them must still work.
    r.sprite.reset();
    expectNear(r.bounds().size, {0, 0, 0}, "no sprite");
}

TEST_F(Renderers, MeshShapesAndTheirBounds) {
    struct Case {
        const char* shape;
        Vector3 scale, size;
    };
    // Expected size is the shape's own size times the scale. At scale 1 the cylinder and capsule
    // are 2 tall, the plane is 10 x 10 and flat in y, and the quad is flat in z.
    const Case cases[] = {{"cube", {2, 3, 4}, {2, 3, 4}},     {"sphere", {1, 1, 1}, {1, 1, 1}},
                          {"cylinder", {1, 1, 1}, {1, 2, 1}}, {"capsule", {2, 1, 2}, {2, 2, 2}},
                          {"plane", {1, 1, 1}, {10, 0, 10}},  {"quad", {3, 3, 3}, {3, 3, 0}}};
    for (const Case& c : cases) {
        Object& o = scene_.createObject(c.shape);
        auto& m = o.addComponent<MeshRenderer>();
        ASSERT_EQ(set(m, "shape", c.shape), "") << c.shape;
        o.transform().setLocalScale(c.scale);
        expectNear(m.bounds().size, c.size, c.shape);
    }
    // Generated shapes: the size field, and an extrusion's outline with the width along x.
    Object& box = scene_.createObject("bevelled box");
    auto& b = box.addComponent<MeshRenderer>();
    ASSERT_EQ(set(b, "shape", "roundedBox"), "");
    ASSERT_EQ(set(b, "size", Json::array({2, 1, 4})), "");
    box.transform().setLocalScale({1, 2, 1});
    // The size field and the transform multiply: 1 high at a y scale of 2 gives 2.
    expectNear(b.bounds().size, {2, 2, 4}, "roundedBox");
    Object& side = scene_.createObject("car side");
    side.transform().setPosition({10, 0, 0});
    auto& e = side.addComponent<MeshRenderer>();
    ASSERT_EQ(set(e, "shape", "extrusion"), "");
    ASSERT_EQ(set(e, "size", Json::array({1.8, 1, 1})), "");
    // Each point is a z, y pair. Here z runs from -2 to 2, giving length 4, and y from 0.3 to 1.5,
    // giving height 1.2 centred on 0.9. Only the width, 1.8, comes from the size field.
    ASSERT_EQ(set(e, "profile", Json::parse("[[-2, 0.3], [2, 0.3], [1, 1.5], [-1.5, 1.5]]")), "");
    expectNear(e.bounds().size, {1.8f, 1.2f, 4}, "extrusion");
    expectNear(e.bounds().center, {10, 0.9f, 0}, "extrusion");

    Object& o = scene_.createObject("bad");
    auto& m = o.addComponent<MeshRenderer>();
    std::string err = set(m, "shape", "pyramid");
    EXPECT_NE(err.find("\"capsule\""), std::string::npos) << err;  // lists what is allowed
    // Three numbers are accepted as a colour, with alpha filled in as 1.
    EXPECT_EQ(set(m, "color", Json::array({1, 0, 0})), "");
    EXPECT_EQ(m.color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(set(m, "texture", "picture"), "");
    // A width of 200 shows the name reached the registered picture, not the 1 x 1 placeholder.
    EXPECT_EQ(m.texture->width, 200);
}

TEST_F(Renderers, TextMeshAnchorPlacesTheBlock) {
    Object& o = scene_.createObject("timer");
    o.transform().setPosition({10, 0, 0});
    auto& t = o.addComponent<TextMesh>();
    ASSERT_EQ(set(t, "text", "200\n0"), "");
    t.fontSize = 10;  // one unit a line
    ASSERT_EQ(set(t, "anchor", "middleCenter"), "");
    // The block is as wide as its longest line, so "200" sets 1.5 and the lone "0" adds only
    // height.
    Bounds b = t.bounds();
    expectNear(b.center, {10, 0, 0}, "middle-centre block is centred on the position");
    expectNear(b.size, {1.5f, 2, 0}, "three characters of half a line each, two lines");
    ASSERT_EQ(set(t, "anchor", "upperLeft"), "");
    expectNear(t.bounds().min(), {10, -2, 0}, "upper-left block hangs below the position");
    // Half an anchor name is refused, not completed by a guess.
    EXPECT_NE(set(t, "anchor", "middle"), "");
}

TEST_F(Renderers, OnlyEnabledRenderersOnActiveObjectsAreVisible) {
    Object& shown = scene_.createObject("shown");
    auto& a = shown.addComponent<MeshRenderer>();
    Object& off = scene_.createObject("off");
    auto& b = off.addComponent<SpriteRenderer>();
    b.setEnabled(false);
    Object& parent = scene_.createObject("parent");
    Object& child = scene_.createObject("child", &parent);
    auto& c = child.addComponent<TextMesh>();
    // The child's own active flag is untouched; it is hidden through its parent.
    parent.setActive(false);
    EXPECT_EQ(visibleRenderers(scene_), std::vector<Renderer*>{&a});
    parent.setActive(true);
    b.setEnabled(true);
    // The comparison includes order, which here is the order the objects were created in.
    EXPECT_EQ(visibleRenderers(scene_), (std::vector<Renderer*>{&a, &b, &c}));
    EXPECT_NE(Registry::instance().find("MeshRenderer"), nullptr);
    EXPECT_NE(Registry::instance().find("SpriteRenderer"), nullptr);
    EXPECT_NE(Registry::instance().find("TextMesh"), nullptr);
}
