// Transforms: Euler angles, parenting, local axes, look-at, sibling order; spawning copies.
#include <gtest/gtest.h>

#include "host/core/Behaviour.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"

using namespace host;

namespace {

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
        Quaternion back = Quaternion::euler(q.eulerAngles());
        EXPECT_LT(angle(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Transform, YawTurnsForwardTowardsRight) {
    Scene s;
    Transform& t = s.createObject("o").transform();
    t.setEulerAngles({0, 90, 0});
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
    expectNear(car.transform().localPosition(), {-2, 1, 0});
    truck.transform().translate({0, 0, 5});  // along its own forward, +x in the world
    expectNear(car.transform().position(), {15, 1, 2});
    car.transform().setParent(nullptr, false);
    expectNear(car.transform().position(), {-2, 1, 0});
    EXPECT_EQ(s.roots().back(), &car);
}

TEST(Transform, LookAtPointsForwardAtTarget) {
    Scene s;
    Transform& t = s.createObject("arrow").transform();
    t.setPosition({1, 0, 1});
    t.lookAt({1, 0, -9});
    expectNear(t.forward(), {0, 0, -1});
    t.lookAt({4, 4, 1});
    expectNear(t.forward(), Vector3{3, 4, 0}.normalized());
}

TEST(Transform, RotateInSelfAndWorldSpace) {
    Scene s;
    Transform& t = s.createObject("o").transform();
    t.setEulerAngles({0, 90, 0});
    t.rotate({90, 0, 0}, Space::Self);  // pitch about its own right axis (world -z)
    expectNear(t.forward(), {0, -1, 0});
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
    EXPECT_EQ(p.transform().child(5), nullptr);
    a.transform().setAsLastSibling();
    EXPECT_EQ(p.transform().child(0), &b.transform());
    EXPECT_EQ(a.transform().siblingIndex(), 1u);
}

TEST(Transform, ParentingIntoOwnChildIsRefused) {
    Scene s;
    Object& p = s.createObject("p");
    Object& c = s.createObject("c", &p);
    p.transform().setParent(&c.transform());
    EXPECT_EQ(p.transform().parent(), nullptr);
    EXPECT_EQ(c.transform().parent(), &p.transform());
}

struct Pointer : Behaviour {
    Ref<Object> target;
    Ref<Pointer> peer;
    int value = 0;
    int calls = 0;
    void Poke() { ++calls; }
    void PokeWith(int n) { calls += n; }
    static void bind(Binder<Pointer>& b) {
        b.field("target", &Pointer::target).field("peer", &Pointer::peer).field("value",
                                                                                &Pointer::value);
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
    p.target = wheel.ref();
    p.peer = wheel.refTo(&wp);
    p.value = 7;
    wp.target = outside.ref();

    Object& copy = s.instantiate(car, {5, 0, 0}, Quaternion::euler(0, 90, 0));
    auto* cp = copy.getComponent<Pointer>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->value, 7);
    Object* copyWheel = &copy.transform().child(0)->object();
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
    EXPECT_EQ(o.sendMessage("Poke"), 2);
    EXPECT_EQ(o.sendMessage("PokeWith", Json(5)), 2);
    EXPECT_EQ(o.sendMessage("PokeWith", Json("five")), 0) << "a wrong argument calls nothing";
    EXPECT_EQ(o.sendMessage("Nothing"), 0);
    b.setEnabled(false);
    EXPECT_EQ(o.sendMessage("Poke"), 1);
    EXPECT_EQ(a.calls, 7);
    EXPECT_EQ(b.calls, 6);
}

}  // namespace
