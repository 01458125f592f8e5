// Car 2 at "Destination 2": the three hand-over variants by scene index, each checked against
// the whole set of objects it may touch, and the indices where nothing happens.
#include <map>

#include "TransportFixture.h"
#include "transport/CarsWorking1.h"

namespace transport_test {
namespace {

using States = std::map<std::string, bool>;

// Before the hand-over: car 2 is driven, the truck stands as its look-alike.
const States kBefore = {
    {"car2original", true}, {"car2camera", true}, {"car2fake", false},     {"lifecar2", true},
    {"destination2", true}, {"arrow2", true},     {"truck", false},        {"truckfake", true},
    {"truckcamera", false}, {"lifes", false},     {"destination3", false}, {"car1fake", true},
    {"lifecar1", false},    {"slope1", false},    {"slope2", true},
};

// Copies kBefore and overwrites the named entries, so a case lists just what it sets and the
// result still covers the 15 tracked objects. A misspelt name would be inserted as a new key, and
// the map comparison would then fail.
States after(std::initializer_list<std::pair<const std::string, bool>> changes) {
    States s = kBefore;
    for (const auto& [name, on] : changes) s[name] = on;
    return s;
}

// `objects` is a complete map, not a list of changes, so an object that should have been left
// alone is checked as strictly as one that should have been switched.
struct HandOverCase {
    int index;
    States objects;
    bool carButtonsShown, truckButtonsShown;
};

// One index stands for each group of levels, where level n is scene index n + 2: level 1 is index
// 3, level 4 is index 6. The last three cases expect kBefore unchanged. kBefore must stay defined
// above this table, because after() reads it during static initialisation.
const HandOverCase kCases[] = {
    // Levels 1, 3, 5, 7, 9: the truck takes over.
    {3,
     after({{"destination2", false},
            {"destination3", true},
            {"arrow2", false},
            {"car2camera", false},
            {"truckfake", false},
            {"truck", true},
            {"truckcamera", true},
            {"lifecar2", false},
            {"lifes", true},
            {"car2original", false}}),
     false, true},
    // Levels 2, 6, 10: the view moves to the truck; the buttons stay as they were.
    {4,
     after({{"destination2", false},
            {"destination3", true},
            {"arrow2", false},
            {"lifecar2", false},
            {"lifecar1", true},
            {"car2camera", false},
            {"truckfake", true},
            {"truck", true},
            {"slope2", false},
            {"slope1", true},
            {"truckcamera", true},
            {"car1fake", false},
            {"car2original", false}}),
     true, false},
    // Levels 4, 8: the truck takes over, car 2's look-alike stays, both ramps go.
    {6,
     after({{"destination2", false},
            {"destination3", true},
            {"arrow2", false},
            {"lifecar2", false},
            {"lifes", true},
            {"car2camera", false},
            {"truckfake", false},
            {"truck", true},
            {"slope2", false},
            {"slope1", false},
            {"truckcamera", true},
            {"car1fake", false},
            {"car2fake", true},
            {"car2original", false}}),
     false, true},
    {13, kBefore, true, false},
    {14, kBefore, true, false},
    {2, kBefore, true, false},
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const HandOverCase& c, std::ostream* os) {
    *os << "scene index " << c.index;
}

class RelayHandOverTest : public TransportFixture,
                          public ::testing::WithParamInterface<HandOverCase> {
  protected:
    // Builds the scene in the kBefore state, binds the fields, then drives car 2 at the goal. On
    // return the car has either been switched off by the hand-over or has driven on past the goal.
    void build(int index) {
        open(index);
        dialogHost("Main Camera", true);
        Object& car2 = vehicle("car2original", {0, 0, 0});
        w = &car2.addComponent<CarsWorking1>();
        // The field refers to the object that carries the component, so a hand-over switches off
        // the very car that triggered it.
        w->car2original = car2.ref();
        objects["car2original"] = &car2;
        // Runs parallel to `names` below: entry i of one belongs to entry i of the other, so both
        // lists must be edited together and in the same order. car2original and destination2 are
        // bound separately because they are a vehicle and a trigger volume, not plain objects.
        Ref<Object> CarsWorking1::*fields[] = {
            &CarsWorking1::car2camera,  &CarsWorking1::car2fake, &CarsWorking1::lifecar2,
            &CarsWorking1::arrow2,      &CarsWorking1::truck,    &CarsWorking1::truckfake,
            &CarsWorking1::truckcamera, &CarsWorking1::lifes,    &CarsWorking1::destination3,
            &CarsWorking1::car1fake,    &CarsWorking1::lifecar1, &CarsWorking1::slope1,
            &CarsWorking1::slope2};
        const char* names[] = {"car2camera", "car2fake",    "lifecar2", "arrow2",       "truck",
                               "truckfake",  "truckcamera", "lifes",    "destination3", "car1fake",
                               "lifecar1",   "slope1",      "slope2"};
        for (std::size_t i = 0; i < std::size(names); ++i) {
            Object& o = object(names[i]);
            // at() throws for a name that kBefore lacks, so a typing error here cannot pass as
            // "off".
            o.setActive(kBefore.at(names[i]));
            w->*fields[i] = o.ref();
            objects[names[i]] = &o;
        }
        // The object's name, with its space, is what the component reacts to; the map below uses
        // the field's name, destination2, as its key.
        Object& goal = volume("Destination 2", {0, 0, 20});
        w->destination2 = goal.ref();
        objects["destination2"] = &goal;
        w->carrace = carButtons[0] = button("carrace");
        w->carbrake = carButtons[1] = button("carbrake");
        w->carhandbrake = carButtons[2] = button("carhandbrake");
        w->carleft = carButtons[3] = button("carleft");
        w->carright = carButtons[4] = button("carright");
        w->truckrace = truckButtons[0] = button("truckrace");
        w->truckbrake = truckButtons[1] = button("truckbrake");
        w->truckhandbrake = truckButtons[2] = button("truckhandbrake");
        w->truckleft = truckButtons[3] = button("truckleft");
        w->truckright = truckButtons[4] = button("truckright");
        // The truck's buttons are hidden by switching off their Image while the objects stay
        // active. allShown() relies on that difference.
        for (auto& b : truckButtons) b->getComponent<Image>()->setEnabled(false);
        frame();
        car2.getComponent<Rigidbody>()->setVelocity({0, 0, 10});
        // At 10 units a second the goal at z 20 is about 2 s away, and 150 frames of 1/60 s cover
        // 25 units. The loop ends early once the car goes inactive, since it would not move any
        // further.
        for (int i = 0; i < 150 && car2.activeSelf() && car2.transform().position().z < 25; ++i)
            frame();
    }
    // Uses the same keys as kBefore, so the two maps can be compared whole.
    States actual() {
        States s;
        for (auto& [name, o] : objects) s[name] = o->activeSelf();
        return s;
    }
    // The buttons' objects must be active even when `want` is false: a button hidden by
    // deactivating its object fails the check, because hiding is expected to go through the image.
    static bool allShown(Ref<Object> (&set)[5], bool want) {
        for (auto& b : set)
            if (shown(b) != want || !b->activeSelf()) return false;
        return true;
    }

    CarsWorking1* w = nullptr;
    std::map<std::string, Object*> objects;
    Ref<Object> carButtons[5], truckButtons[5];
};

TEST_P(RelayHandOverTest, DestinationTwoByIndex) {
    build(GetParam().index);
    EXPECT_EQ(actual(), GetParam().objects);
    EXPECT_TRUE(allShown(carButtons, GetParam().carButtonsShown));
    EXPECT_TRUE(allShown(truckButtons, GetParam().truckButtonsShown));
}

INSTANTIATE_TEST_SUITE_P(SceneIndices, RelayHandOverTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             // Test names must be unique within the suite, so two cases may not
                             // share a scene index.
                             return "index" + std::to_string(info.param.index);
                         });

// Every index of a group takes that group's steps.
TEST(RelayHandOverGroups, IndicesShareTheirGroupsSteps) {
    // Comparing data() pointers shows that the indices share one table of steps, which is stricter
    // than finding equal contents.
    for (int i : {5, 7, 9, 11})
        EXPECT_EQ(CarsWorking1::handOverSteps(i).data(), CarsWorking1::handOverSteps(3).data());
    for (int i : {8, 12})
        EXPECT_EQ(CarsWorking1::handOverSteps(i).data(), CarsWorking1::handOverSteps(4).data());
    EXPECT_EQ(CarsWorking1::handOverSteps(10).data(), CarsWorking1::handOverSteps(6).data());
    // No steps exist below index 3 or above 12, the range that the three groups fill between them.
    for (int i : {0, 1, 2, 13, 14, 15, 16, 17})
        EXPECT_TRUE(CarsWorking1::handOverSteps(i).empty()) << i;
}

TEST(RelayHandOverGroups, OnlyTheExactNameHandsOver) {
    // A plain TEST has no fixture behind it, so the reset and the scene are done here by hand.
    resetProcessState();
    Scene scene("relay", 3);
    Object& car2 = scene.createObject("car2");
    auto& w = car2.addComponent<CarsWorking1>();
    Object& d2 = scene.createObject("goal");
    w.destination2 = d2.ref();
    w.car2original = car2.ref();
    auto& c = d2.addComponent<BoxCollider>();
    // Index 3 does have hand-over steps, so the name alone decides here. The variants try a
    // leading zero, a missing space, lower case and another number. The trigger is dispatched
    // directly, without physics.
    for (const char* name : {"Destination 02", "Destination2", "destination 2", "Destination 3"}) {
        d2.name = name;
        car2.dispatchTriggerEnter(c);
        EXPECT_TRUE(car2.activeSelf()) << name;
        EXPECT_TRUE(d2.activeSelf()) << name;
    }
}

}  // namespace
}  // namespace transport_test
