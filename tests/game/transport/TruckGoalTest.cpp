// The truck at "Destination 3", by scene index: it wins (stops, hides its buttons, success
// dialog 2 s later), hands over to car 1, or does nothing.
#include "TransportFixture.h"
#include "transport/TruckWorking.h"

namespace transport_test {
namespace {

// Drives a truck into a trigger volume named "Destination 3" in scenes that differ by build index,
// and checks which of three endings follows. build() lays out the scene and fills the component's
// fields, drive() steps it until the truck is frozen, switched off or past the volume, and the
// tests then read the ending from the objects. A win shows as a kinematic truck, a hand-over as an
// inactive one, and no reaction as a truck that got through. build() has to come first, because
// the shared pointers are null until it has run.
enum class Outcome { Win, HandOver, Nothing };

struct GoalCase {
    int index;
    Outcome outcome;
};

void PrintTo(const GoalCase& c, std::ostream* os) {
    *os << "scene index " << c.index;
}

class TruckGoalFixture : public TransportFixture {
  protected:
    void build(int index) {
        // open() destroys the scene of an earlier build, so every pointer and button reference
        // below has to be set again. The name test depends on this, as it builds four times.
        open(index);
        host = &dialogHost("Main Camera", true);
        truck = &vehicle("truck", {0, 0, 0});
        t = &truck->addComponent<TruckWorking>();
        t->truckoriginal = truck->ref();
        goal = &volume("Destination 3", {0, 0, 20});
        t->destination3 = goal->ref();
        t->arrow3 = object("arrow3").ref();
        t->truckcamera = object("truck camera").ref();
        t->truck2fake = inactive("truck fake").ref();
        t->car1 = inactive("car 1").ref();
        t->car1fake = object("car 1 fake").ref();
        t->car1camera = inactive("car 1 camera").ref();
        t->car1lifes = inactive("car 1 lives").ref();
        t->destination = inactive("destination").ref();
        t->lifes = object("truck lives").ref();
        t->truckrace = truckButtons[0] = button("truckrace");
        t->truckbrake = truckButtons[1] = button("truckbrake");
        t->truckhandbrake = truckButtons[2] = button("truckhandbrake");
        t->truckleft = truckButtons[3] = button("truckleft");
        t->truckright = truckButtons[4] = button("truckright");
        t->carrace = carButtons[0] = button("carrace");
        t->carbrake = carButtons[1] = button("carbrake");
        t->carhandbrake = carButtons[2] = button("carhandbrake");
        t->carleft = carButtons[3] = button("carleft");
        t->carright = carButtons[4] = button("carright");
        // The car's buttons start hidden, so a count of 5 after the hand-over can only come from
        // the hand-over itself.
        for (auto& b : carButtons) b->getComponent<Image>()->setEnabled(false);
        frame();
    }
    // Drives the truck forward into whatever stands ahead; true once it has gone 25 m.
    void drive() {
        truck->getComponent<Rigidbody>()->setVelocity({0, 0, 10});
        for (int i = 0; i < 180 && truck->transform().position().z < 25; ++i) {
            frame();
            // A win freezes the truck and a hand-over switches it off. Returning in that same
            // frame lets the callers time their waits from the moment of the ending.
            if (!truck->activeSelf() || kinematic()) return;
        }
    }
    bool on(const Ref<Object>& o) { return o->activeSelf(); }
    // Counts enabled images, not active objects: hiding a button leaves its object active.
    int shownCount(Ref<Object> (&set)[5]) {
        int n = 0;
        for (auto& b : set) n += shown(b) ? 1 : 0;
        return n;
    }
    bool kinematic() { return truck->getComponent<Rigidbody>()->isKinematic; }

    Object* host = nullptr;
    Object* truck = nullptr;
    TruckWorking* t = nullptr;
    Object* goal = nullptr;
    Ref<Object> truckButtons[5], carButtons[5];
};

class TruckGoalTest : public TruckGoalFixture, public ::testing::WithParamInterface<GoalCase> {};

TEST_P(TruckGoalTest, DestinationThreeByIndex) {
    build(GetParam().index);
    drive();
    switch (GetParam().outcome) {
        case Outcome::Win: {
            EXPECT_TRUE(kinematic());
            const float stoppedAt = truck->transform().position().z;
            // The volume spans z 19 to 21 and the truck's nose is 2 m ahead of its centre, so they
            // first touch with the centre near 17. At 22 the truck would already have run through.
            EXPECT_LT(stoppedAt, 22);
            EXPECT_FALSE(on(t->destination3));
            EXPECT_FALSE(on(t->arrow3));
            EXPECT_EQ(shownCount(truckButtons), 0);
            EXPECT_TRUE(on(t->lifes));
            seconds(1.9);
            EXPECT_FALSE(successShown(*host));
            seconds(0.1 + 1.0 / 60);
            EXPECT_TRUE(successShown(*host));
            EXPECT_FALSE(on(t->lifes));
            EXPECT_FLOAT_EQ(truck->transform().position().z, stoppedAt);
            EXPECT_FALSE(on(t->car1));
            break;
        }
        case Outcome::HandOver:
            EXPECT_FALSE(truck->activeSelf());
            EXPECT_FALSE(kinematic());
            EXPECT_FALSE(on(t->destination3));
            EXPECT_TRUE(on(t->destination));
            EXPECT_FALSE(on(t->arrow3));
            EXPECT_FALSE(on(t->lifes));
            EXPECT_TRUE(on(t->car1lifes));
            EXPECT_TRUE(on(t->car1));
            EXPECT_FALSE(on(t->car1fake));
            EXPECT_FALSE(on(t->truckcamera));
            EXPECT_TRUE(on(t->car1camera));
            EXPECT_TRUE(on(t->truck2fake));
            EXPECT_EQ(shownCount(carButtons), 5);
            EXPECT_EQ(shownCount(truckButtons), 0);
            for (auto& b : carButtons) EXPECT_TRUE(b->activeSelf());
            for (auto& b : truckButtons) EXPECT_TRUE(b->activeSelf());  // only the images go
            // Longer than the 2 s a win takes to show its dialog, so a win started by mistake
            // would be seen.
            seconds(3);
            EXPECT_FALSE(successShown(*host));
            break;
        case Outcome::Nothing:
            EXPECT_TRUE(truck->activeSelf());
            EXPECT_FALSE(kinematic());
            EXPECT_GT(truck->transform().position().z, 24);
            EXPECT_TRUE(on(t->destination3));
            EXPECT_TRUE(on(t->arrow3));
            EXPECT_EQ(shownCount(truckButtons), 5);
            EXPECT_FALSE(on(t->car1));
            seconds(3);
            EXPECT_FALSE(successShown(*host));
            break;
    }
}

// Odd indices from 3 to 11 win, but 13 does nothing, so the outcome doesn't simply follow from odd
// or even.
const GoalCase kGoalCases[] = {
    {2, Outcome::Nothing},   {3, Outcome::Win},  {4, Outcome::Nothing},  {5, Outcome::Win},
    {6, Outcome::HandOver},  {7, Outcome::Win},  {8, Outcome::Nothing},  {9, Outcome::Win},
    {10, Outcome::HandOver}, {11, Outcome::Win}, {12, Outcome::Nothing}, {13, Outcome::Nothing},
};

INSTANTIATE_TEST_SUITE_P(SceneIndices, TruckGoalTest, ::testing::ValuesIn(kGoalCases),
                         [](const auto& info) {
                             return "index" + std::to_string(info.param.index);
                         });

class TruckGoalNameTest : public TruckGoalFixture {};

TEST_F(TruckGoalNameTest, OtherGoalNamesAreIgnored) {
    for (const char* name : {"Destination 2", "Destination", "Destination 03", "destination 3"}) {
        build(3);
        // Renamed after build() has set destination3, so the field still refers to this volume and
        // only the name differs. Index 3 would win with the right name.
        goal->name = name;
        drive();
        EXPECT_FALSE(kinematic()) << name;
        EXPECT_TRUE(on(t->destination3)) << name;
    }
}

// Whichever ending reaches its dialog first decides: a failure 4.01 s after a strike and a win
// whose dialog comes 2 s after the goal.
TEST_F(TruckGoalNameTest, TheFirstDialogDecides) {
    build(3);
    Object& pedestrian = walker("pedestrian", "walkers", {0, 0, -40});
    ASSERT_TRUE(ram(*truck, pedestrian));
    seconds(3);
    // The strike left the truck kinematic, and drive() would return after one frame if it stayed
    // so.
    truck->getComponent<Rigidbody>()->isKinematic = false;
    truck->transform().setPosition({0, 0, 15});
    drive();
    // The goal is reached about 3.2 s after the strike, so its dialog would be due at about 5.2 s,
    // after the failure at 4.01 s. The failure stops game time, and seconds() then ends on its
    // frame limit.
    seconds(3);
    EXPECT_TRUE(failureShown(*host));
    EXPECT_FALSE(successShown(*host));
    EXPECT_EQ(time().timeScale, 0);
}

}  // namespace
}  // namespace transport_test
