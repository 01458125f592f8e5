// The short delivery (into the car at the cube, the pizza lady at the parking spot, the win
// 10.2 s later) and the timed pizza prop that counts from its object's activation.
#include <string>

#include "PizzaFixture.h"
#include "delivery/PizzaLadyAndBoy.h"

namespace {

using namespace pizza_test;

// Sets up one delivery scene. The tests hand it trigger entries one at a time, except the
// drive-through test, which moves the object and lets the colliders report the entry.
class PizzaLadyTest : public DeliveryFixture {
  protected:
    using Field = Ref<Object> maincharacter::*;

    // The starting states are the opposite of what the two triggers must leave behind. For
    // example, joystick starts on and must go off at the cube, while arrowmen and pizzalady change
    // at the parking spot. Because of this, each later check sees a real change and not a leftover
    // default.
    void build() {
        open(4);
        host = &dialogHost("Main Camera");
        Object& self = animated("driver");
        lady = &self.addComponent<maincharacter>();
        using M = maincharacter;
        const struct {
            Field field;
            const char* name;
            bool active;
        } plain[] = {{&M::arrowmen, "arrowmen", true},
                     {&M::pizzalady, "pizzalady", false},
                     {&M::canvas, "canvas", false},
                     {&M::carcamera, "carcamera", false},
                     {&M::joystick, "joystick", true},
                     {&M::arrowcar, "arrowcar", false},
                     {&M::character, "character", true},
                     {&M::charactersit, "charactersit", false},
                     {&M::kkmh, "kkmh", false},
                     {&M::rpm, "rpm", false},
                     {&M::carcontrol, "carcontrol", false}};
        for (const auto& p : plain) lady->*p.field = object(p.name, p.active).ref();
        for (auto [f, n] : buttons()) lady->*f = button(n);
        cube = &trigger("Cubecollidecar");
        parking = &trigger("Parkingpizadelivery2");
        // One frame runs before any trigger, so the components have started by the time a test
        // enters one.
        frames(1);
    }
    // Shared by build() and the cube test, so the check covers the same five fields that were
    // filled. A button added here is both created and checked.
    static std::vector<std::pair<Field, const char*>> buttons() {
        return {{&maincharacter::gas, "gas"},
                {&maincharacter::brake, "brake"},
                {&maincharacter::handbrake, "handbrake"},
                {&maincharacter::right, "right"},
                {&maincharacter::left, "left"}};
    }
    // The collider has to be a trigger, because a solid one would not report its overlap as a
    // trigger entry.
    Object& trigger(const std::string& name) {
        Object& t = object(name);
        t.addComponent<BoxCollider>().isTrigger = true;
        return t;
    }
    // Delivers the entry straight to the lady's object, with no movement or overlap test. The
    // object passed in must carry a collider, as those made by trigger() do, because the result is
    // dereferenced unchecked.
    void enter(Object& o) { lady->object().dispatchTriggerEnter(*o.getComponent<Collider>()); }
    bool on(Field f) const { return (lady->*f)->activeSelf(); }

    Object* host = nullptr;
    maincharacter* lady = nullptr;
    Object* cube = nullptr;
    Object* parking = nullptr;
};

TEST_F(PizzaLadyTest, CubeAtTheCarSwitchesToDriving) {
    build();
    enter(*cube);
    // The cube is used up by switching off its collider while its object stays active. The
    // drive-through test below relies on this.
    EXPECT_FALSE(cube->getComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(cube->activeSelf());
    EXPECT_TRUE(on(&maincharacter::canvas));
    EXPECT_TRUE(on(&maincharacter::carcamera));
    EXPECT_FALSE(on(&maincharacter::joystick));
    EXPECT_TRUE(on(&maincharacter::charactersit));
    EXPECT_TRUE(on(&maincharacter::arrowcar));
    // Each button is checked twice, for being drawn and for its object being active, because
    // either could fail alone.
    for (auto [f, n] : buttons()) {
        EXPECT_TRUE(shown(lady->*f)) << n;
        EXPECT_TRUE((lady->*f)->activeSelf()) << n;
    }
    EXPECT_TRUE(on(&maincharacter::kkmh));
    EXPECT_TRUE(on(&maincharacter::rpm));
    EXPECT_TRUE(on(&maincharacter::carcontrol));
    EXPECT_FALSE(on(&maincharacter::character));
    // The parking spot's steps did not run.
    EXPECT_TRUE(on(&maincharacter::arrowmen));
    EXPECT_FALSE(on(&maincharacter::pizzalady));
}

TEST_F(PizzaLadyTest, ParkingSpotShowsTheLadyAndWinsAfterTenPointTwoSeconds) {
    build();
    enter(*cube);
    enter(*parking);
    EXPECT_FALSE(on(&maincharacter::joystick));
    EXPECT_FALSE(on(&maincharacter::arrowmen));
    EXPECT_EQ(lady->object().getComponent<Animation>()->currentClip(), "idle");
    EXPECT_TRUE(on(&maincharacter::pizzalady));
    // Unlike the cube, the parking spot keeps its collider, so it can be entered again. The next
    // test covers that repeat.
    EXPECT_TRUE(parking->getComponent<BoxCollider>()->enabled());
    // before() and after() give frame counts measured from the entry, while frames() steps on from
    // the present. The second call therefore steps the difference, which brackets the moment of
    // the win.
    frames(before(maincharacter::kWinDelay));
    EXPECT_FALSE(successShown(*host));
    EXPECT_EQ(time().timeScale, 1.0f);
    frames(after(maincharacter::kWinDelay) - before(maincharacter::kWinDelay));
    EXPECT_TRUE(successShown(*host));
    EXPECT_EQ(time().timeScale, 0.0f);
}

TEST_F(PizzaLadyTest, RepeatedParkingEntryQueuesOneWin) {
    build();
    enter(*parking);
    frames(60);
    // Hiding the lady by hand makes a second run visible, since it would switch her on again.
    lady->pizzalady->setActive(false);
    enter(*parking);
    EXPECT_FALSE(on(&maincharacter::pizzalady));  // the second entry did nothing
    EXPECT_EQ(lady->runningRoutines(), 1u);
    // 60 frames have already passed since the first entry, so they are subtracted. If the second
    // entry restarted the wait, the win would come 60 frames later and the next check would fail.
    frames(after(maincharacter::kWinDelay) - 60);
    EXPECT_TRUE(successShown(*host));
    EXPECT_EQ(lady->runningRoutines(), 0u);
}

// Counts the trigger entries its object receives, by name.
struct Entries : Behaviour {
    std::vector<std::string> names;
    void OnTriggerEnter(Collider& other) override { names.push_back(other.object().name); }
};

TEST_F(PizzaLadyTest, DrivingThroughTheCubeTwiceEntersTheCarOnce) {
    build();
    Object& self = lady->object();
    self.addComponent<BoxCollider>().size = {1, 1, 1};
    auto& rb = self.addComponent<Rigidbody>();
    // Kinematic and without gravity, so the object stays where the loop puts it and does not fall
    // off its path.
    rb.isKinematic = true;
    rb.useGravity = false;
    auto& seen = self.addComponent<Entries>();
    // Far off the path, so the parking spot cannot add an entry of its own.
    parking->transform().setPosition({100, 0, 0});
    cube->transform().setPosition({0, 0, 3});
    // At z = 3 with a depth of 2, the cube spans z from 2 to 4. The object is 1 deep, so it
    // overlaps while its own z is between 1.5 and 4.5.
    cube->getComponent<BoxCollider>()->size = {2, 2, 2};
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i <= 60; ++i) {
            // The first pass goes from z = 0 to 6 and the second returns from 6 to 0, in steps of
            // 0.1. Both passes cross the whole cube and end clear of it.
            self.transform().setPosition({0, 0, (pass == 0 ? i : 60 - i) * 0.1f});
            frames(1);
            if (!seen.names.empty() && pass == 0 && i == 60)
                lady->character->setActive(true);  // a second entry would hide it again
        }
    EXPECT_EQ(seen.names, std::vector<std::string>{"Cubecollidecar"});
    EXPECT_TRUE(on(&maincharacter::character));
}

class PizzaBoyPropTest : public DeliveryFixture {
  protected:
    // With activeAtStart false the prop stays idle until a test activates it, which separates
    // scene time from the prop's own time.
    void build(bool activeAtStart) {
        open(4);
        prop = &object("prop", activeAtStart);
        auto& p = prop->addComponent<pizzaboy1>();
        box = &object("pizzaboyBox");
        pizza = &object("pizza", false);
        baba = &animated("baba");
        // Starts a different clip, so that the later change to "idlebaba" can be seen, and so can
        // any weight left on "idle".
        baba->getComponent<Animation>()->crossFade("idle");
        p.pizzaboyBox = box->ref();
        p.pizza = pizza->ref();
        p.animationBaba = baba->ref();
        // The prop removes itself at its second step. After that the raw pointer must not be used,
        // so the tests ask this reference instead.
        propRef = prop->ref();
    }
    Object* prop = nullptr;
    Object* box = nullptr;
    Object* pizza = nullptr;
    Object* baba = nullptr;
    Ref<Object> propRef;
};

TEST_F(PizzaBoyPropTest, CountsFromItsObjectsActivation) {
    build(false);
    frames(300);  // 5 s with the prop inactive: no clock runs
    prop->setActive(true);
    frames(before(pizzaboy1::kStep));
    EXPECT_TRUE(box->activeSelf());
    EXPECT_FALSE(pizza->activeSelf());
    frames(after(pizzaboy1::kStep) - before(pizzaboy1::kStep));
    EXPECT_FALSE(box->activeSelf());
    EXPECT_TRUE(pizza->activeSelf());
    auto* anim = baba->getComponent<Animation>();
    EXPECT_EQ(anim->currentClip(), "idlebaba");
    EXPECT_EQ(anim->weight("idlebaba"), 1.0f);  // played at once, not faded in
    EXPECT_EQ(anim->weight("idle"), 0.0f);
    // The second step falls at twice kStep from activation. The prop must survive up to the last
    // frame before it and be gone just after.
    frames(before(2 * pizzaboy1::kStep) - after(pizzaboy1::kStep));
    EXPECT_TRUE(propRef);
    frames(after(2 * pizzaboy1::kStep) - before(2 * pizzaboy1::kStep));
    EXPECT_FALSE(propRef);
}

TEST_F(PizzaBoyPropTest, PausedGameHoldsIt) {
    build(true);
    frames(60);
    time().timeScale = 0;
    // At 60 frames a second this would be 20 s of running time, but with the time scale at 0 none
    // of it counts.
    frames(1200);
    EXPECT_TRUE(box->activeSelf());
    EXPECT_TRUE(propRef);
}

}  // namespace
