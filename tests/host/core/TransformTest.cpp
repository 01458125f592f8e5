// Transforms: Euler angles, parenting, local axes, look-at, sibling order; spawning copies.
#include <gtest/gtest.h>

#include <array>
#include <limits>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/core/Behaviour.h"
#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"

using namespace host;

namespace {

// Poses are set on small scenes and checked against vectors worked out by hand, or against a
// second scene given the same calls. This helper compares each component within an absolute
// tolerance, 0.001 by default, because rotations leave small rounding errors; the comparison of
// two scenes is exact instead, as both sides do the same arithmetic. The later tests use a
// component with bound fields and methods to check what a spawned copy refers to and which
// behaviours a message reaches.
void expectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Transform, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0},   {0, 90, 0},  {30, 45, 60},  {10, 200, 300},
                             {80, 10, 5}, {0, 0, 180}, {350, 359, 1}, {45, 0, 0}};
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::euler(e);
        // The angles themselves are not compared, because different triples can name one rotation,
        // such as a yaw of 350 and one of -10. Rebuilding a quaternion from them and measuring the
        // angle between the two avoids that.
        Quaternion back = Quaternion::euler(q.eulerAngles());
        EXPECT_LT(angle(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Transform, YawTurnsForwardTowardsRight) {
    Scene s;
    Transform& t = s.createObject("o").transform();
    t.setEulerAngles({0, 90, 0});
    // A yaw of 90 carries forward from +z to +x and right from +x to -z; the later tests build on
    // these directions.
    expectNear(t.forward(), {1, 0, 0});
    expectNear(t.right(), {0, 0, -1});
    expectNear(t.up(), {0, 1, 0});
}

TEST(Transform, ChildFollowsParentAndKeepsWorldPoseWhenReparented) {
    Scene s;
    Object& truck = s.createObject("truck");
    Object& car = s.createObject("car");
    truck.transform().setPosition({10, 0, 0});
    truck.transform().setEulerAngles({0, 90, 0});
    car.transform().setPosition({10, 1, 2});
    car.transform().setParent(&truck.transform());
    expectNear(car.transform().position(), {10, 1, 2});
    // The car is (0, 1, 2) away from the truck in the world. The truck's right is -z and its
    // forward is +x, so 2 along z reads as -2 along right, and nothing lies along forward.
    expectNear(car.transform().localPosition(), {-2, 1, 0});
    truck.transform().translate({0, 0, 5});  // along its own forward, +x in the world
    expectNear(car.transform().position(), {15, 1, 2});
    // Passing false keeps the local pose, so the old local (-2, 1, 0) becomes the world position.
    // The default, used above, keeps the world pose.
    car.transform().setParent(nullptr, false);
    expectNear(car.transform().position(), {-2, 1, 0});
    EXPECT_EQ(s.roots().back(), &car);
}

// World values are kept between reads; after any change above a transform they must be what
// the same calls give on a chain that was never read in between.
TEST(Transform, WorldValuesFollowEveryChangeAboveThem) {
    struct Change {
        const char* name;
        void (*apply)(Transform& top, Transform& middle, Transform& leaf, Transform& other);
    };
    // The seven changes are paired in both orders and each with itself, which makes 49 runs. An
    // added entry must touch only the four transforms it is given, so that it does the same in
    // both scenes.
    const Change changes[] = {
        {"top moved",
         [](Transform& t, Transform&, Transform&, Transform&) {
             t.setPosition({3, -2, 7});
         }},
        {"top turned",
         [](Transform& t, Transform&, Transform&, Transform&) {
             t.setEulerAngles({10, 70, -20});
         }},
        {"top scaled",
         [](Transform& t, Transform&, Transform&, Transform&) {
             t.setLocalScale({2, 0.5f, 3});
         }},
        {"middle moved and turned",
         [](Transform&, Transform& m, Transform&, Transform&) {
             m.setLocalPosition({0, 4, 1});
             m.setLocalEulerAngles({0, -45, 30});
         }},
        {"leaf moved",
         [](Transform&, Transform&, Transform& l, Transform&) {
             l.setLocalPosition({-1, 0, 2});
         }},
        {"middle given another parent",
         [](Transform&, Transform& m, Transform&, Transform& o) { m.setParent(&o); }},
        {"middle made a root keeping its local pose",
         [](Transform&, Transform& m, Transform&, Transform&) { m.setParent(nullptr, false); }},
    };
    // Called once for each of the two scenes, so it must give the same result every time. The
    // pointers it returns belong to the scene and last only as long as it does. The leaf sits two
    // levels below top, so a change there has to pass through middle to reach it.
    auto build = [](Scene& s) {
        Object& other = s.createObject("other");
        other.transform().setPosition({-5, 1, 0});
        other.transform().setEulerAngles({0, 30, 0});
        Object& top = s.createObject("top");
        top.transform().setPosition({1, 2, 3});
        top.transform().setEulerAngles({0, 90, 0});
        Object& middle = s.createObject("middle", &top);
        middle.transform().setLocalPosition({0, 0, 5});
        middle.transform().setLocalScale({1, 2, 1});
        Object& leaf = s.createObject("leaf", &middle);
        leaf.transform().setLocalPosition({1, 1, 1});
        leaf.transform().setLocalEulerAngles({45, 0, 0});
        return std::array<Transform*, 4>{&top.transform(), &middle.transform(), &leaf.transform(),
                                         &other.transform()};
    };
    // Every change after every other, the leaf read before each: what a read keeps, and what
    // marking skips as already stale, must never hide the second change.
    for (const Change& first : changes)
        for (const Change& c : changes) {
            SCOPED_TRACE(std::string(first.name) + ", then " + c.name);
            Scene s;
            // A structured binding cannot be captured by a C++17 lambda, so readLeaf below copies
            // the pointer into a capture of its own.
            auto [top, middle, leaf, other] = build(s);
            // Read the leaf first: its values are kept, its parents' are computed on the way.
            auto readLeaf = [&, leaf = leaf] {
                (void)leaf->position(), (void)leaf->rotation(), (void)leaf->lossyScale();
                (void)leaf->version();
            };
            readLeaf();
            first.apply(*top, *middle, *leaf, *other);
            // Makes the leaf's kept values current again, so the second change has to mark them
            // stale a second time.
            readLeaf();
            c.apply(*top, *middle, *leaf, *other);

            // The same calls on a chain never read in between.
            Scene fresh;
            auto copy = build(fresh);
            first.apply(*copy[0], *copy[1], *copy[2], *copy[3]);
            c.apply(*copy[0], *copy[1], *copy[2], *copy[3]);
            for (std::size_t i = 0; i < 4; ++i) {
                // Lists the transforms in the order build returns them, so that index i means the
                // same one in both scenes.
                Transform* was = std::array<Transform*, 4>{top, middle, leaf, other}[i];
                EXPECT_EQ(was->position(), copy[i]->position()) << i;
                EXPECT_EQ(was->rotation(), copy[i]->rotation()) << i;
                EXPECT_EQ(was->lossyScale(), copy[i]->lossyScale()) << i;
                // Versions must agree too: reading a transform must not change the number it
                // reports.
                EXPECT_EQ(was->version(), copy[i]->version()) << i;
            }
        }
}

// Points pass to and from a transform by its offset alone while it has no rotation or scale of
// its own; every way of turning or scaling it, and of undoing that, must end that shortcut.
TEST(Transform, PointsPassThroughEveryLocalRotationAndScale) {
    struct Case {
        const char* name;
        void (*apply)(Transform& t, Transform& scaledParent);
    };
    const Case cases[] = {
        {"untouched", [](Transform&, Transform&) {}},
        {"turned",
         [](Transform& t, Transform&) {
             t.setEulerAngles({0, 90, 0});
         }},
        {"turned and turned back",
         [](Transform& t, Transform&) {
             t.setEulerAngles({20, 40, 0});
             t.setLocalRotation(Quaternion::identity());
         }},
        {"turned back, then turned again",
         [](Transform& t, Transform&) {
             t.setLocalRotation(Quaternion::identity());
             t.rotate({0, 0, 30});
         }},
        {"scaled",
         [](Transform& t, Transform&) {
             t.setLocalScale({2, 2, 2});
         }},
        {"scaled and scaled back",
         [](Transform& t, Transform&) {
             t.setLocalScale({3, 3, 3});
             t.setLocalScale({1, 1, 1});
         }},
        {"put under a scaled parent, keeping its size",
         [](Transform& t, Transform& p) { t.setParent(&p); }},
        {"put under a scaled parent and taken out again",
         [](Transform& t, Transform& p) {
             t.setParent(&p);
             t.setParent(nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        Object& scaled = s.createObject("scaled");
        scaled.transform().setPosition({0, 1, 0});
        // The parent has both an offset and a scale, so a local position under it differs from the
        // world one: (5, 0, -2) is stored as (1.25, -0.25, -0.5).
        scaled.transform().setLocalScale({4, 4, 4});
        Transform& t = s.createObject("t").transform();
        t.setPosition({5, 0, -2});
        c.apply(t, scaled.transform());
        for (Vector3 local : {Vector3{1, 2, 3}, Vector3{-4, 0, 0.5f}}) {
            // Uniform scales only, so the world pose says where a local point lies.
            const Vector3 world = t.position() + t.rotation() * scale(t.lossyScale(), local);
            // With t turned by 90 about y, the local point (1, 2, 3) becomes (3, 2, -1) and, with
            // the offset (5, 0, -2) added, (8, 2, -3). Adding the offset alone would give (6, 2,
            // 1).
            expectNear(t.transformPoint(local), world);
            expectNear(t.inverseTransformPoint(world), local);
        }
        Transform& child = s.createObject("child", &t.object()).transform();
        // Setting a world position goes down through t's inverse and reading it comes back up, so
        // both directions must agree. With t scaled by 2, (7, 8, 9) is stored as (1, 4, 5.5).
        child.setPosition({7, 8, 9});
        expectNear(child.position(), {7, 8, 9});
    }
}

TEST(Transform, LookAtPointsForwardAtTarget) {
    Scene s;
    Transform& t = s.createObject("arrow").transform();
    t.setPosition({1, 0, 1});
    // The target is (0, 0, -10) away, exactly behind the starting direction, so this is a half
    // turn.
    t.lookAt({1, 0, -9});
    expectNear(t.forward(), {0, 0, -1});
    t.lookAt({4, 4, 1});
    // From (1, 0, 1) to (4, 4, 1) is (3, 4, 0), of length 5, so forward is (0.6, 0.8, 0): look-at
    // pitches as well as turns.
    expectNear(t.forward(), Vector3{3, 4, 0}.normalized());
}

TEST(Transform, RotateInSelfAndWorldSpace) {
    Scene s;
    Transform& t = s.createObject("o").transform();
    t.setEulerAngles({0, 90, 0});
    t.rotate({90, 0, 0}, Space::Self);  // pitch about its own right axis (world -z)
    expectNear(t.forward(), {0, -1, 0});
    // Sets the yaw afresh so the pitch above does not carry over; another 90 about the world's y
    // then makes 180, with forward at -z.
    t.setEulerAngles({0, 90, 0});
    t.rotate({0, 90, 0}, Space::World);
    expectNear(t.forward(), {0, 0, -1});
}

TEST(Transform, ChildOrderAndMoveToEnd) {
    Scene s;
    Object& p = s.createObject("p");
    Object& a = s.createObject("a", &p);
    Object& b = s.createObject("b", &p);
    EXPECT_EQ(p.transform().child(0), &a.transform());
    // An index past the last child gives null instead of failing.
    EXPECT_EQ(p.transform().child(5), nullptr);
    a.transform().setAsLastSibling();
    EXPECT_EQ(p.transform().child(0), &b.transform());
    EXPECT_EQ(a.transform().siblingIndex(), 1u);
}

TEST(Transform, ParentingIntoOwnChildIsRefused) {
    Scene s;
    Object& p = s.createObject("p");
    Object& c = s.createObject("c", &p);
    // The refused call leaves both links as they were. Accepting it would close a loop in which
    // neither object has a root above it.
    p.transform().setParent(&c.transform());
    EXPECT_EQ(p.transform().parent(), nullptr);
    EXPECT_EQ(c.transform().parent(), &p.transform());
}

// A pose gone to NaN or infinity (a blown-up body, a division by zero) is named once per object
// with its path, however often it is stored again.
TEST(Transform, ANonFinitePoseIsReportedOncePerObjectWithItsPath) {
    resetProcessState();
    Log::instance().sceneStarted();
    Scene s;
    Object& truck = s.createObject("truck");
    Object& wheel = s.createObject("wheel", &truck);
    Object& crate = s.createObject("crate");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    wheel.transform().setLocalPosition({1, 2, 3});
    crate.transform().setRotation(Quaternion::euler({0, 90, 0}));
    // The finite poses just stored must log nothing, or the count of lines further down would be
    // off.
    EXPECT_TRUE(Log::instance().sinceSceneStart().empty());
    for (int frame = 0; frame < 3; ++frame) {
        wheel.transform().setPosition({nan, 0, 1});
        crate.transform().setLocalRotation({0, inf, 0, 1});
    }
    // Another setter and another bad value on an object already reported. Together with the loop
    // that makes seven bad stores, but still one line for each of the two objects.
    wheel.transform().setLocalPosition({0, inf, 0});
    const std::vector<std::string>& lines = Log::instance().sinceSceneStart();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "transform: truck/wheel: position is not finite (nan, 0, 1)");
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix and leaves the printed numbers open.
    EXPECT_EQ(lines[1].rfind("transform: crate: rotation is not finite (", 0), 0u) << lines[1];
}

struct Pointer : Behaviour {
    Ref<Object> target;
    Ref<Pointer> peer;
    int value = 0;
    // Counts what arrives: Poke adds 1 and PokeWith adds its argument, so the total shows which
    // calls got through. It is not bound as a field.
    int calls = 0;
    void Poke() { ++calls; }
    void PokeWith(int n) { calls += n; }
    static void bind(Binder<Pointer>& b) {
        b.field("target", &Pointer::target)
            .field("peer", &Pointer::peer)
            .field("value", &Pointer::value);
        b.method("Poke", &Pointer::Poke).method("PokeWith", &Pointer::PokeWith);
    }
};
HOST_REGISTER_COMPONENT(Pointer, "TestPointer");

TEST(Spawn, CopyPointsInsideItselfAndOutsideAsBefore) {
    resetProcessState();
    Scene s;
    Object& outside = s.createObject("outside");
    Object& car = s.createObject("car");
    Object& wheel = s.createObject("wheel", &car);
    auto& p = car.addComponent<Pointer>();
    auto& wp = wheel.addComponent<Pointer>();
    // The three references cover the cases a copy must tell apart: an object inside the copied
    // tree, a component inside it, and an object outside it.
    p.target = wheel.ref();
    p.peer = wheel.refTo(&wp);
    p.value = 7;
    wp.target = outside.ref();

    Object& copy = s.instantiate(car, {5, 0, 0}, Quaternion::euler(0, 90, 0));
    auto* cp = copy.getComponent<Pointer>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->value, 7);
    Object* copyWheel = &copy.transform().child(0)->object();
    // References into the tree must move to the copy's own parts; otherwise the copy would go on
    // acting on the original's wheel. The one to outside has no counterpart in the copy and stays
    // as it is.
    EXPECT_EQ(cp->target.get(), copyWheel);
    EXPECT_EQ(cp->peer.get(), copyWheel->getComponent<Pointer>());
    EXPECT_EQ(copyWheel->getComponent<Pointer>()->target.get(), &outside);
    expectNear(copy.transform().position(), {5, 0, 0});
    expectNear(copy.transform().forward(), {1, 0, 0});
}

TEST(Messages, ReachEveryReceiverWithTheMethod) {
    resetProcessState();
    Scene s;
    Object& o = s.createObject("o");
    auto& a = o.addComponent<Pointer>();
    auto& b = o.addComponent<Pointer>();
    // The result is the number of behaviours called, so two components of one type on the same
    // object count twice.
    EXPECT_EQ(o.sendMessage("Poke"), 2);
    EXPECT_EQ(o.sendMessage("PokeWith", Json(5)), 2);
    EXPECT_EQ(o.sendMessage("PokeWith", Json("five")), 0) << "a wrong argument calls nothing";
    EXPECT_EQ(o.sendMessage("Nothing"), 0);
    b.setEnabled(false);
    // A disabled behaviour is passed over, which leaves a as the one receiver.
    EXPECT_EQ(o.sendMessage("Poke"), 1);
    // a received 1, 5 and 1, which makes 7; b missed the last call and stays at 6.
    EXPECT_EQ(a.calls, 7);
    EXPECT_EQ(b.calls, 6);
}

}  // namespace
