// Loading scene files: every field kind, references in any direction, Awake only once the
// whole file is in place, template copies with references inside each copy, and the dump.
#include <fstream>

#include "SceneTestSupport.h"
#include "host/core/Scene.h"
#include "host/scene/SceneDump.h"

using namespace host;
using namespace scene_test;

namespace {

// Loads scene fixtures and compares the live objects, looked up by path, with the values expected
// from the file. Probe and Marker components carry the fields and references under test, and
// Probe's recorded hooks show the order of waking. The dump tests turn a loaded scene back into
// JSON; one writes that to a temporary file, loads it again and compares the two dumps.
class SceneLoad : public SceneTest {
  protected:
    // The reference is to the manager's current scene, not a copy. The default index of 7 is the
    // one the round-trip tests expect back from buildIndex and the dump.
    Scene& open(const std::string& name, int index = 7) {
        SceneLoadResult r = scenes().openFile(fixture(name), index);
        EXPECT_TRUE(r.loaded) << joined(r.problems);
        return *scenes().current();
    }
    // Null means either no object at the path or no Probe on it; only the missing object is
    // recorded as a failure here.
    Probe* probe(Scene& s, const char* path) {
        Object* o = s.find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->getComponent<Probe>() : nullptr;
    }
};

void expectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(SceneLoad, SetsEveryFieldKindAndResolvesReferences) {
    Scene& s = open("round_trip.json");
    ASSERT_NE(scenes().current(), nullptr);
    EXPECT_EQ(s.name(), "round_trip");
    EXPECT_EQ(s.buildIndex(), 7);
    EXPECT_EQ(scenes().currentIndex(), 7);

    Probe* p = probe(s, "first");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 7);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "hello");
    EXPECT_EQ(p->offset, Vector3(1, 2, 3));
    EXPECT_EQ(p->size, Vector2(4, 5));
    // The comparison is exact, so the loader must arrive at the same float as 128 / 255, about
    // 0.502.
    EXPECT_EQ(p->tint, Color(1, 128 / 255.0f, 0, 1));
    // References are compared by address: the field must hold the very object or component in this
    // scene, not one that merely looks alike.
    EXPECT_EQ(p->target.get(), s.find("last"));
    EXPECT_EQ(p->marker.get(), s.find("controllers/pause")->getComponent<Marker>());
    ASSERT_EQ(p->waypoints.size(), 3u);
    EXPECT_EQ(p->waypoints[0].get(), s.find("controllers"));
    EXPECT_EQ(p->waypoints[1].get(), s.find("controllers/pause"));
    EXPECT_EQ(p->waypoints[2].get(), s.find("last"));
    EXPECT_EQ(p->table, (std::vector<int>{3, 1, 2}));
    // "first" and "last" point at each other, so whichever is created first, one of the references
    // looks ahead to an object that comes later.
    EXPECT_EQ(probe(s, "last")->target.get(), s.find("first"));
    EXPECT_FALSE(probe(s, "hidden")->target);

    Object& first = *s.find("first");
    EXPECT_EQ(first.tag, "MainCamera");
    EXPECT_EQ(s.find("controllers")->tag, "Untagged");
    EXPECT_EQ(s.find("controllers/pause")->tag, "ui");
    expectNear(first.transform().localPosition(), {10, 0, -5});
    expectNear(first.transform().localScale(), {2, 2, 2});
    expectNear(first.transform().forward(), {1, 0, 0});  // a yaw of 90 turns +z to +x
    expectNear(s.find("controllers/pause")->transform().position(), {1, 2, 3});

    EXPECT_FALSE(first.getComponent<Marker>()->enabled());
    EXPECT_FALSE(s.find("hidden")->activeSelf());
    EXPECT_EQ(s.findWithTag("MainCamera"), &first);
}

TEST_F(SceneLoad, AwakeRunsOnlyOnceEveryObjectAndFieldIsInPlace) {
    Scene& s = open("round_trip.json");
    // "last" is written after "first": its label must already be set when first wakes.
    EXPECT_EQ(probe(s, "first")->labelSeenByAwake, "from last");
    EXPECT_EQ(probe(s, "last")->labelSeenByAwake, "hello");
    // The order is exact: each object gets Awake and then OnEnable before the next one wakes.
    // "hidden" has a Probe too, but it is inactive and so adds no entries.
    EXPECT_EQ(hooks(), (std::vector<std::string>{"first.Awake", "first.OnEnable", "last.Awake",
                                                 "last.OnEnable"}));
    EXPECT_FALSE(s.building());
}

TEST_F(SceneLoad, TemplateCopiesResolveRelativeReferencesInsideEachCopy) {
    Scene& s = open("templates.json");
    // The five roots are CarA, CarB, convoy, course and watcher; the other copies sit beneath
    // convoy and course.
    EXPECT_EQ(s.roots().size(), 5u);  // declared templates create nothing by themselves
    EXPECT_EQ(s.find("Car"), nullptr);

    // One row per placed copy. Paths are given from the scene's root, so a reference that landed
    // in another copy would fail: CarB's target must be CarB/body, not the body of CarA.
    struct Case {
        const char* copy;
        const char* label;
        const char* targetPath;
        const char* bodyId;
        bool bodyEnabled;
    };
    const Case cases[] = {
        {"CarA", "car", "CarA", "body", true},
        {"CarB", "blue", "CarB/body", "blue body", false},  // overridden
        {"convoy/lead", "car", "convoy/lead", "body", true},
        {"convoy/tail", "tail car", "convoy/tail", "body", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copy);
        Object* car = s.find(c.copy);
        ASSERT_NE(car, nullptr);
        Object* body = s.find(std::string(c.copy) + "/body");
        ASSERT_NE(body, nullptr);
        Probe* p = car->getComponent<Probe>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(car->tag, "traffic");
        EXPECT_EQ(p->label, c.label);
        EXPECT_EQ(p->target.get(), s.find(c.targetPath));
        EXPECT_EQ(p->marker.get(), body->getComponent<Marker>());
        ASSERT_EQ(p->waypoints.size(), 2u);
        EXPECT_EQ(p->waypoints[0].get(), body);
        // "course" lies outside the car, so unlike the body it is one object shared by all four
        // copies.
        EXPECT_EQ(p->waypoints[1].get(), s.find("course"));
        // An override reaches the first component of its type; the second keeps the template's.
        std::vector<Marker*> markers = body->getComponents<Marker>();
        ASSERT_EQ(markers.size(), 2u);
        EXPECT_EQ(markers[0]->id, c.bodyId);
        EXPECT_EQ(markers[0]->enabled(), c.bodyEnabled);
        EXPECT_EQ(markers[1]->id, "lamp");
        EXPECT_TRUE(markers[1]->enabled());
    }
    // Placements set their own transform; the template's stays for what they do not give.
    expectNear(s.find("CarA")->transform().localPosition(), {1, 0, 0});
    // Facing -z is a half turn from the default +z.
    expectNear(s.find("CarB")->transform().forward(), {0, 0, -1});
    expectNear(s.find("convoy/lead")->transform().position(), {0, 0, 10});

    // The glow is inactive in both rings, yet find and the references still reach it.
    for (const char* ring : {"course/Ring 1", "course/Ring 2"}) {
        SCOPED_TRACE(ring);
        Object* glow = s.find(std::string(ring) + "/glow");
        ASSERT_NE(glow, nullptr);
        EXPECT_FALSE(glow->activeSelf());
        Probe* p = s.find(ring)->getComponent<Probe>();
        EXPECT_EQ(p->target.get(), glow);
        EXPECT_EQ(p->marker.get(), glow->getComponent<Marker>());
    }
    // The watcher is outside the copies and refers into them by the names they were placed under.
    Probe* watcher = probe(s, "watcher");
    EXPECT_EQ(watcher->target.get(), s.find("convoy/tail"));
    EXPECT_EQ(watcher->marker.get(), s.find("course/Ring 2/glow")->getComponent<Marker>());
}

// Compares two dumps, allowing float noise from Euler angles going through a quaternion.
void expectSameJson(const Json& a, const Json& b, const std::string& at = "") {
    // Numbers come before the type check because JSON holds integers and floats as different
    // types: 2 and 2.0 should count as equal here.
    if (a.is_number() && b.is_number()) {
        EXPECT_NEAR(a.get<double>(), b.get<double>(), 1e-3) << at;
        return;
    }
    // A failed ASSERT returns only from this call, so the callers go on to compare the remaining
    // siblings.
    ASSERT_EQ(a.type(), b.type()) << at;
    if (a.is_array()) {
        ASSERT_EQ(a.size(), b.size()) << at;
        for (std::size_t i = 0; i < a.size(); ++i)
            expectSameJson(a[i], b[i], at + "/" + std::to_string(i));
    } else if (a.is_object()) {
        // Equal sizes plus every key of a being found in b mean that both have the same keys.
        ASSERT_EQ(a.size(), b.size()) << at;
        for (auto it = a.begin(); it != a.end(); ++it) {
            ASSERT_TRUE(b.contains(it.key())) << at << "/" << it.key();
            expectSameJson(it.value(), b.at(it.key()), at + "/" + it.key());
        }
    } else {
        EXPECT_EQ(a, b) << at;
    }
}

TEST_F(SceneLoad, DumpWritesTheWholeStateAndLoadsBackToTheSameState) {
    Scene& s = open("round_trip.json");
    // The dump is a value of its own, so it can still be compared after another scene has been
    // loaded.
    Json d = dumpScene(s);
    EXPECT_EQ(d["scene"], "round_trip");
    EXPECT_EQ(d["index"], 7);
    ASSERT_EQ(d["objects"].size(), 4u);
    const Json& first = d["objects"][1];
    EXPECT_EQ(first["name"], "first");
    EXPECT_EQ(first["tag"], "MainCamera");
    EXPECT_EQ(first["active"], true);
    ASSERT_EQ(first["components"].size(), 2u);
    const Json& fields = first["components"][0]["fields"];
    EXPECT_EQ(first["components"][0]["type"], "Probe");
    EXPECT_EQ(fields["count"], 7);
    EXPECT_EQ(fields["label"], "hello");
    // References are written as paths, and one to a component as the path of its object; an unset
    // reference is written as null.
    EXPECT_EQ(fields["target"], "last");
    EXPECT_EQ(fields["marker"], "controllers/pause");
    EXPECT_EQ(fields["waypoints"], Json::parse(R"(["controllers", "controllers/pause", "last"])"));
    EXPECT_EQ(fields["table"], Json::parse("[3, 1, 2]"));
    EXPECT_EQ(fields.size(), 11u);  // every bound field, set in the file or not
    EXPECT_EQ(first["components"][1]["enabled"], false);
    EXPECT_EQ(d["objects"][2]["active"], false);
    EXPECT_EQ(d["objects"][2]["components"][0]["fields"]["target"], nullptr);
    EXPECT_EQ(d["objects"][0]["children"][0]["name"], "pause");

    // The dump has the shape of a scene file: loading its objects gives the same dump.
    auto path = std::filesystem::temp_directory_path() / "haulage_scene_dump_reload.json";
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before openFile reads it.
    std::ofstream(path) << Json{{"objects", d["objects"]}}.dump(2);
    SceneLoadResult r = scenes().openFile(path, 7);
    // Removing the file ahead of the assertion leaves nothing behind when the load fails.
    std::filesystem::remove(path);
    ASSERT_TRUE(r.loaded) << joined(r.problems);
    expectSameJson(dumpScene(*scenes().current())["objects"], d["objects"]);
}

TEST_F(SceneLoad, DumpLeavesOutObjectsDestroyedThisFrame) {
    Scene& s = open("round_trip.json");
    // Destroying "controllers" takes its child "pause" along, which is why the marker on "pause"
    // reads null after endFrame. The dump drops the object at once, so "first" moves from index 1
    // to 0.
    s.destroy(*s.find("controllers"));
    Json d = dumpScene(s);
    ASSERT_EQ(d["objects"].size(), 3u);
    EXPECT_EQ(d["objects"][0]["name"], "first");
    // A reference to it still reads until the frame ends.
    EXPECT_EQ(d["objects"][0]["components"][0]["fields"]["marker"], "controllers/pause");
    s.endFrame();
    EXPECT_EQ(dumpScene(s)["objects"][0]["components"][0]["fields"]["marker"], nullptr);
}

}  // namespace
