// Struck traffic: each of the ten names stops its car and its own field's car drives on 5 s
// later; near-miss names match nothing; pause holds the restart; and a hand-over that switches
// the truck off does not leave the struck car standing.
#include "TransportFixture.h"
#include "transport/CarsWorking1.h"
#include "transport/TruckWorking.h"

namespace transport_test {
namespace {

struct Row {
    const char* carName;
    int field;  // tc1 .. tc10
};

const Row kRows[] = {
    {"CarBlue (2)", 1},    {"CarBlue (1)", 2},    {"Car Yellow (1)", 3}, {"Car Red (1)", 4},
    {"Car Purple (1)", 5}, {"Car Purple (2)", 6}, {"CarBlue", 7},        {"Car Yellow", 8},
    {"Car Red", 9},        {"Car Purple", 10},
};

Ref<Object> LivesCarrier::*tcField(int k) {
    static Ref<Object> LivesCarrier::*const fields[] = {
        &LivesCarrier::tc1, &LivesCarrier::tc2, &LivesCarrier::tc3, &LivesCarrier::tc4,
        &LivesCarrier::tc5, &LivesCarrier::tc6, &LivesCarrier::tc7, &LivesCarrier::tc8,
        &LivesCarrier::tc9, &LivesCarrier::tc10};
    return fields[k - 1];
}

class TrafficFixture : public TransportFixture {
  protected:
    // A truck and all ten traffic cars, each bound to its own field, driving along +x.
    void build(int index = 3) {
        open(index);
        host = &dialogHost("Main Camera", true);
        truck = &vehicle("truck", {0, 0, 0});
        lives = &truck->addComponent<TruckWorking>();
        for (int i = 0; i < 10; ++i) {
            const Row& r = kRows[i];
            cars[i] = &walker(r.carName, "Traffic", {0, 0, 40.0f + 30 * i});
            lives->*tcField(r.field) = cars[i]->ref();
        }
        frame();
    }
    static bool walking(Object& car) { return car.getComponent<CharterScript>()->enabled(); }

    Object* host = nullptr;
    Object* truck = nullptr;
    TruckWorking* lives = nullptr;
    Object* cars[10] = {};
};

class TrafficRowTest : public TrafficFixture, public ::testing::WithParamInterface<int> {};

TEST_P(TrafficRowTest, StrikeStopsTheCarAndItsFieldsCarDrivesOn5SecondsLater) {
    build();
    Object& struck = *cars[GetParam()];
    ASSERT_TRUE(ram(*truck, struck));
    EXPECT_EQ(lives->crashCount(), 1);  // "Traffic" is no exempt tag
    for (int i = 0; i < 10; ++i) EXPECT_EQ(walking(*cars[i]), i != GetParam()) << kRows[i].carName;

    const Vector3 stoppedAt = struck.transform().position();
    seconds(4.95);
    EXPECT_FALSE(walking(struck));
    EXPECT_EQ(struck.transform().position(), stoppedAt);
    seconds(0.05 + 1.0 / 60);
    EXPECT_TRUE(walking(struck));
    frames(10);
    EXPECT_GT(struck.transform().position().x, stoppedAt.x + 0.2f);
}

INSTANTIATE_TEST_SUITE_P(TenNames, TrafficRowTest, ::testing::Range(0, 10), [](const auto& info) {
    return "tc" + std::to_string(kRows[info.param].field);
});

class TrafficTest : public TrafficFixture {};

TEST_F(TrafficTest, TheRestartGoesToTheFieldsCarNotTheStruckOne) {
    build();
    Object& decoy = walker("decoy", "Traffic", {300, 0, 0});
    decoy.getComponent<CharterScript>()->setEnabled(false);
    lives->tc9 = decoy.ref();  // the "Car Red" row
    ASSERT_TRUE(ram(*truck, *cars[8]));
    seconds(5.1);
    EXPECT_TRUE(walking(decoy));
    EXPECT_FALSE(walking(*cars[8]));
}

TEST_F(TrafficTest, NearMissNamesMatchNoRow) {
    build();
    const char* names[] = {"CarBlue(1)", "Carblue (1)", "Car Red (3)",
                           "Car Red ",   "CarRed",      "car red"};
    int crashes = 0;
    for (const char* n : names) {
        Object& other = walker(n, "Traffic", {0, 0, 400.0f + 30 * crashes});
        ASSERT_TRUE(ram(*truck, other)) << n;
        ++crashes;
        EXPECT_TRUE(walking(other)) << n;
        EXPECT_EQ(lives->crashCount(), crashes) << n;
    }
    for (Object* c : cars) EXPECT_TRUE(walking(*c));
}

TEST_F(TrafficTest, StruckTwiceDrivesOnFiveSecondsAfterTheFirstStrike) {
    build();
    Object& red = *cars[8];
    ASSERT_TRUE(ram(*truck, red));
    seconds(2);
    ASSERT_TRUE(ram(*truck, red));
    EXPECT_FALSE(walking(red));
    seconds(3 - 2.0 / 60);  // about 5 s after the first strike, well before 5 s after the second
    EXPECT_TRUE(walking(red));
    seconds(3);
    EXPECT_TRUE(walking(red));
}

TEST_F(TrafficTest, PauseHoldsAStoppedCar) {
    build();
    Object& red = *cars[8];
    ASSERT_TRUE(ram(*truck, red));
    seconds(1);
    time().timeScale = 0;
    frames(600);
    EXPECT_FALSE(walking(red));
    time().timeScale = 1;
    seconds(3.9);
    EXPECT_FALSE(walking(red));
    seconds(0.2);
    EXPECT_TRUE(walking(red));
}

TEST_F(TrafficTest, AnEmptyFieldIsReportedAndTheStruckCarStaysStopped) {
    build();
    lives->tc9.reset();
    ASSERT_TRUE(ram(*truck, *cars[8]));
    seconds(5.5);
    EXPECT_FALSE(walking(*cars[8]));
    EXPECT_TRUE(logged("scene: transport: truck: TruckWorking.tc9 is not set"));
}

// The truck is handed over to car 1 (scene index 6) while a car it struck waits: the car still
// drives on, and a failure already under way still ends the level.
TEST_F(TrafficTest, HandOverDoesNotCancelTheRestartOrThePendingFailure) {
    build(6);
    lives->truckoriginal = truck->ref();
    Object& pedestrian = walker("pedestrian", "walkers", {0, 0, 500});
    Object& goal = volume("Destination 3", {0, 0, 600}, {6, 4, 2});
    lives->destination3 = goal.ref();
    ASSERT_TRUE(ram(*truck, *cars[8]));
    ASSERT_TRUE(ram(*truck, pedestrian));
    truck->getComponent<Rigidbody>()->isKinematic = false;  // the strike froze it
    truck->transform().setPosition({0, 0, 595});
    truck->getComponent<Rigidbody>()->setVelocity({0, 0, 10});
    for (int i = 0; i < 60 && truck->activeSelf(); ++i) frame();
    ASSERT_FALSE(truck->activeSelf());
    EXPECT_FALSE(goal.activeSelf());

    seconds(4.2);
    EXPECT_TRUE(failureShown(*host));  // 4.01 s after the strike
    time().timeScale = 1;              // leave the dialog's freeze aside to see the car
    seconds(1);
    EXPECT_TRUE(walking(*cars[8]));
}

// Car 2 hands over at "Destination 2" while a struck car waits.
TEST_F(TrafficTest, CarTwoHandOverDoesNotLeaveTheStruckCarStanding) {
    open(5);
    dialogHost("Main Camera", true);
    Object& car2 = vehicle("car 2", {0, 0, 0});
    auto& lives2 = car2.addComponent<CarsWorking1>();
    lives2.car2original = car2.ref();
    Object& blue = walker("CarBlue", "Traffic", {0, 0, 40});
    lives2.tc7 = blue.ref();
    volume("Destination 2", {0, 0, 100});
    frame();
    ASSERT_TRUE(ram(car2, blue));
    car2.transform().setPosition({0, 0, 95});
    car2.getComponent<Rigidbody>()->setVelocity({0, 0, 10});
    for (int i = 0; i < 60 && car2.activeSelf(); ++i) frame();
    ASSERT_FALSE(car2.activeSelf());
    seconds(5);
    EXPECT_TRUE(walking(blue));
}

}  // namespace
}  // namespace transport_test
