// The town's dressing: how often a texture repeats over a scaled shape, and the roads'
// pavements and kerbs, cut where other roads cross, in metres whatever the road's scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/render/BottomBand.h"
#include "host/render/MeshRenderer.h"
#include "host/render/RoadSides.h"

using namespace host;

namespace {

TEST(TextureRepeats, CountTheTilesOverEachKindOfFace) {
    struct Case {
        const char* what;
        PrimitiveShape shape;
        Vector2 tile;
        Vector3 scale;
        MeshRenderer::Repeats want;
    };
    const float around = kPi * 0.35f;  // a trunk 0.35 m across
    const Case cases[] = {
        {"untiled: once over every face", PrimitiveShape::Cube, {0, 0}, {8, 12, 10}, {1, 1, 1, 1}},
        {"a facade: 4 m bays, 3 m floors",
         PrimitiveShape::Cube,
         {4, 3},
         {8, 12, 10},
         {2, 4, 2.5f, 10 / 3.0f}},
        {"a road's surface: stretched across, every 12 m along",
         PrimitiveShape::Cube,
         {0, 12},
         {14, 0.02f, 300},
         {1, 0.02f / 12, 1, 25}},
        {"a mirrored box counts the same",
         PrimitiveShape::Cube,
         {4, 3},
         {-8, 12, -10},
         {2, 4, 2.5f, 10 / 3.0f}},
        {"a plane is 10 m a unit, and flat",
         PrimitiveShape::Plane,
         {5, 5},
         {80, 1, 80},
         {160, 0, 160, 160}},
        {"a trunk wraps it round",
         PrimitiveShape::Cylinder,
         {0.6f, 0.8f},
         {0.35f, 1.2f, 0.35f},
         {around / 0.6f, 3, around / 0.6f, 3}},
    };
    for (const Case& c : cases) {
        MeshRenderer m;
        m.shape = c.shape;
        m.tileSize = c.tile;
        const MeshRenderer::Repeats r = m.textureRepeats(c.scale);
        EXPECT_NEAR(r.x, c.want.x, 1e-4f) << c.what;
        EXPECT_NEAR(r.y, c.want.y, 1e-4f) << c.what;
        EXPECT_NEAR(r.zAcross, c.want.zAcross, 1e-4f) << c.what;
        EXPECT_NEAR(r.zAlong, c.want.zAlong, 1e-4f) << c.what;
    }
}

TEST(RoadSidesSpans, WhatTheCutsLeave) {
    using Span = RoadSides::Span;
    struct Case {
        const char* what;
        std::vector<Span> cuts;
        std::vector<Span> want;
    };
    const Case cases[] = {
        {"no cut: the whole", {}, {{-50, 50}}},
        {"one crossing in the middle", {{-7, 7}}, {{-50, -7}, {7, 50}}},
        {"cuts in any order, overlapping",
         {{20, 30}, {-7, 7}, {25, 35}},
         {{-50, -7}, {7, 20}, {35, 50}}},
        {"a cut over an end", {{40, 60}}, {{-50, 40}}},
        {"a cut beyond the road", {{60, 70}}, {{-50, 50}}},
        {"a piece shorter than the shortest is dropped",
         {{-7, 7}, {7.2f, 20}},
         {{-50, -7}, {20, 50}}},
        {"one cut over everything", {{-60, 60}}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<Span> got = RoadSides::subtract({-50, 50}, c.cuts, 0.5f);
        ASSERT_EQ(got.size(), c.want.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_FLOAT_EQ(got[i].from, c.want[i].from) << c.what << " piece " << i;
            EXPECT_FLOAT_EQ(got[i].to, c.want[i].to) << c.what << " piece " << i;
        }
    }
}

// World-space x and z ranges of a piece of pavement or kerb.
struct Footprint {
    float x0, x1, z0, z1;
};

class RoadSidesScene : public ::testing::Test {
  protected:
    void SetUp() override { resetProcessState(); }
    void TearDown() override { resetProcessState(); }

    // A road as the levels place it: a scaled box with the surface and the two patterns.
    Object& road(const char* name, Vector3 position, Vector3 scale) {
        Object& r = scene.createObject(name);
        r.transform().setLocalPosition(position);
        r.transform().setLocalScale(scale);
        auto& sides = r.addComponent<RoadSides>();
        sides.surface = scene.createObject("surface", &r).ref();
        for (const char* pattern : {"pavement", "kerb"}) {
            Object& p = scene.createObject(pattern, &r);
            p.setActive(false);
            (std::string(pattern) == "kerb" ? sides.kerb : sides.pavement) = p.ref();
        }
        return r;
    }

    // The pieces named `name` that the road laid, left to right or back to front.
    static std::vector<Footprint> pieces(Object& road, const std::string& name) {
        std::vector<Footprint> out;
        for (Transform* c : road.transform().children()) {
            if (c->object().name != "sides") continue;
            for (Transform* p : c->children()) {
                if (p->object().name != name || !p->object().activeInHierarchy()) continue;
                Footprint f{1e9f, -1e9f, 1e9f, -1e9f};
                for (float x : {-0.5f, 0.5f})
                    for (float z : {-0.5f, 0.5f}) {
                        const Vector3 w = p->transformPoint({x, 0, z});
                        f.x0 = std::min(f.x0, w.x), f.x1 = std::max(f.x1, w.x);
                        f.z0 = std::min(f.z0, w.z), f.z1 = std::max(f.z1, w.z);
                    }
                out.push_back(f);
            }
        }
        std::sort(out.begin(), out.end(), [](const Footprint& a, const Footprint& b) {
            return a.x0 != b.x0 ? a.x0 < b.x0 : a.z0 < b.z0;
        });
        return out;
    }

    static void expectFootprint(const Footprint& got, Footprint want, const std::string& what) {
        EXPECT_NEAR(got.x0, want.x0, 1e-3f) << what;
        EXPECT_NEAR(got.x1, want.x1, 1e-3f) << what;
        EXPECT_NEAR(got.z0, want.z0, 1e-3f) << what;
        EXPECT_NEAR(got.z1, want.z1, 1e-3f) << what;
    }

    Scene scene;
};

// An avenue along z, then a street along x across it 20 m further on: the avenue's pavements
// run on round the corners, the street's stop at them; every kerb stops at the other road.
TEST_F(RoadSidesScene, PavementsAndKerbsStopWhereAnotherRoadCrosses) {
    scene.beginBuild();
    Object& avenue = road("avenue", {0, 0.01f, 0}, {14, 0.02f, 100});
    Object& street = road("street", {0, 0.012f, 20}, {100, 0.02f, 14});
    scene.finishBuild();

    const std::vector<Footprint> avenuePavement = pieces(avenue, "pavement");
    ASSERT_EQ(avenuePavement.size(), 4u);
    expectFootprint(avenuePavement[0], {-10, -7.25f, -50, 13}, "avenue, left, before the street");
    expectFootprint(avenuePavement[1], {-10, -7.25f, 27, 50}, "avenue, left, after it");
    expectFootprint(avenuePavement[3], {7.25f, 10, 27, 50}, "avenue, right, after it");

    const std::vector<Footprint> streetPavement = pieces(street, "pavement");
    ASSERT_EQ(streetPavement.size(), 4u);
    expectFootprint(streetPavement[0], {-50, -10, 10, 12.75f}, "street, left of the avenue");
    expectFootprint(streetPavement[3], {10, 50, 27.25f, 30}, "street, right of it, far side");

    const std::vector<Footprint> streetKerb = pieces(street, "kerb");
    ASSERT_EQ(streetKerb.size(), 4u);
    expectFootprint(streetKerb[0], {-50, -7, 12.75f, 13}, "street's kerb up to the avenue");
    const std::vector<Footprint> avenueKerb = pieces(avenue, "kerb");
    ASSERT_EQ(avenueKerb.size(), 4u);
    expectFootprint(avenueKerb[0], {-7.25f, -7, -50, 13}, "avenue's kerb up to the street");

    // The street's surface lies along x, a 100 m by 14 m road like the box it dresses.
    const Transform* sides = street.transform().child(street.transform().childCount() - 1);
    ASSERT_TRUE(sides && sides->object().name == "sides" && sides->childCount() > 0);
    const Transform& surface = *sides->child(0);
    ASSERT_EQ(surface.object().name, "surface");
    const Vector3 end = surface.transformPoint({0, 0, 0.5f});
    const Vector3 side = surface.transformPoint({0.5f, 0, 0});
    EXPECT_NEAR(std::fabs(end.x), 50, 1e-3f);
    EXPECT_NEAR(end.z, 20, 1e-3f);
    EXPECT_NEAR(std::fabs(side.z - 20), 7, 1e-3f);
}

// The patch over a crossing covers its square just above both surfaces, whether its pattern is
// a unit box or a 10 m plane (no sides to show edge-on where the roads meet it). Each kind at a
// crossing of its own, 500 m apart.
TEST_F(RoadSidesScene, AJunctionPatchCoversTheCrossingJustAboveBothRoads) {
    struct Case {
        const char* what;
        PrimitiveShape shape;
        float half;  // the mesh's half size across, in its own units
        float top;   // the height of its upper face, in its own units
        float x;     // where the crossing is
        Object* street = nullptr;
    };
    Case cases[] = {{"cube", PrimitiveShape::Cube, 0.5f, 0.5f, 0},
                    {"plane", PrimitiveShape::Plane, 5, 0, 500}};
    scene.beginBuild();
    for (Case& c : cases) {
        road("avenue", {c.x, 0.01f, 0}, {14, 0.02f, 100});
        c.street = &road("street", {c.x, 0.012f, 20}, {100, 0.02f, 14});
        Object& pattern = scene.createObject("junction", c.street);
        pattern.setActive(false);
        pattern.addComponent<MeshRenderer>().shape = c.shape;
        c.street->getComponent<RoadSides>()->junction = pattern.ref();
    }
    scene.finishBuild();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<const Transform*> patches;
        for (Transform* t : c.street->transform().children())
            if (t->object().name == "sides")
                for (Transform* p : t->children())
                    if (p->object().name == "junction" && p->object().activeInHierarchy())
                        patches.push_back(p);
        ASSERT_EQ(patches.size(), 1u);
        const Vector3 lo = patches[0]->transformPoint({-c.half, c.top, -c.half});
        const Vector3 hi = patches[0]->transformPoint({c.half, c.top, c.half});
        EXPECT_NEAR(std::min(lo.x, hi.x), c.x - 7, 1e-3f);
        EXPECT_NEAR(std::max(lo.x, hi.x), c.x + 7, 1e-3f);
        EXPECT_NEAR(std::min(lo.z, hi.z), 13, 1e-3f);
        EXPECT_NEAR(std::max(lo.z, hi.z), 27, 1e-3f);
        // Above the street's surface (its top at 0.022 m), by less than a centimetre.
        EXPECT_GT(lo.y, 0.022f);
        EXPECT_LT(lo.y, 0.032f);
    }
}

// Patterns the scene left empty lay nothing and break nothing; a road alone keeps its sides
// whole.
TEST_F(RoadSidesScene, ARoadAloneOrWithoutPatterns) {
    scene.beginBuild();
    Object& alone = road("alone", {0, 0, 0}, {8, 0.02f, 40});
    Object& bare = scene.createObject("bare");
    bare.transform().setLocalPosition({100, 0, 0});
    bare.transform().setLocalScale({8, 0.02f, 40});
    bare.addComponent<RoadSides>();
    scene.finishBuild();
    const std::vector<Footprint> p = pieces(alone, "pavement");
    ASSERT_EQ(p.size(), 2u);
    expectFootprint(p[0], {-7, -4.25f, -20, 20}, "left");
    expectFootprint(p[1], {4.25f, 7, -20, 20}, "right");
    EXPECT_TRUE(pieces(bare, "pavement").empty());
}

// A 3 m street front at the foot of buildings of any height: its world bottom on the parent's,
// its world height 3 m, or the whole of a lower parent.
TEST_F(RoadSidesScene, AStreetFrontKeepsItsHeightInMetres) {
    struct Case {
        float buildingHeight, wantHeight;
    };
    for (const Case c : {Case{12, 3}, Case{7, 3}, Case{2, 2}}) {
        resetProcessState();
        Scene s;
        s.beginBuild();
        Object& building = s.createObject("building");
        building.transform().setLocalPosition({0, c.buildingHeight / 2, 0});
        building.transform().setLocalScale({10, c.buildingHeight, 8});
        Object& front = s.createObject("front", &building);
        front.transform().setLocalScale({1.01f, 0.5f, 1.01f});
        front.addComponent<BottomBand>().height = 3;
        s.finishBuild();
        const Transform& t = front.transform();
        const float bottom = t.transformPoint({0, -0.5f, 0}).y,
                    top = t.transformPoint({0, 0.5f, 0}).y;
        EXPECT_NEAR(bottom, 0, 1e-4f) << "a building " << c.buildingHeight << " m tall";
        EXPECT_NEAR(top - bottom, c.wantHeight, 1e-4f)
            << "a building " << c.buildingHeight << " m tall";
        EXPECT_NEAR(t.localScale().x, 1.01f, 1e-6f) << "across it keeps its own scale";
    }
}

}  // namespace
