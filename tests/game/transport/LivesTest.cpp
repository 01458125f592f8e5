// The lives of the three carriers, from real collisions: exempt tags, the five icons, the
// failure 4.01 s after the fifth crash or a pedestrian strike, and the points where the three
// differ (one table of cases).
#include <cmath>

#include "TransportFixture.h"
#include "transport/CarsWorking1.h"
#include "transport/PizzaCarWorking.h"
#include "transport/TruckWorking.h"

namespace transport_test {
namespace {

enum class Kind { Truck, Car2, Pizza };

struct CarrierCase {
    const char* name;
    Kind kind;
    const char* exemptTag;   // the third tag that costs no life
    const char* costlyTag;   // the other carriers' third tag: costs a life here
    bool logsLifeEachFrame;  // "My Life is N"
    bool frozenAtStrike;     // kinematic in the very frame of the strike
    int vibrationsAtStrike;  // the crash's own, plus the extra one
    bool followCameraOffAtStrike;
    bool dialogOnFieldHost;  // maincamera rather than the tag
    bool failFreezesCar;     // LevelFail freezes `car`
    bool failHidesPanel;     // LevelFail switches `lifes` off
};

const CarrierCase kCarriers[] = {
    {"TruckWorking", Kind::Truck, "Boy", "Truck", false, true, 1, true, false, false, true},
    {"CarsWorking1", Kind::Car2, "Truck", "Boy", false, true, 2, false, false, false, false},
    {"PizzaCarWorking", Kind::Pizza, "Boy", "Truck", true, false, 1, true, true, true, true},
};

void PrintTo(const CarrierCase& c, std::ostream* os) {
    *os << c.name;
}

class LivesTest : public TransportFixture, public ::testing::WithParamInterface<CarrierCase> {
  protected:
    void SetUp() override {
        TransportFixture::SetUp();
        open(3);
        tagged = &dialogHost("Main Camera", true);
        fieldHost = &dialogHost("pizza host", false);
        followCamera = &object("follow camera");
        car = &vehicle("vehicle", {0, 0, 0});
        panel = &object("lifes panel");
        for (int k = 0; k < 5; ++k) icons[k] = &object("life" + std::to_string(k + 1), panel);
        hit = makeClip("hit", 8000, 1, std::vector<std::int16_t>(800, 1000));
        carrier = &addCarrier(GetParam().kind);
    }

    LivesCarrier& addCarrier(Kind kind) {
        LivesCarrier* c = nullptr;
        if (kind == Kind::Truck) {
            auto& t = car->addComponent<TruckWorking>();
            t.truckcamera = followCamera->ref();
            t.truckrace = buttons[0] = button("truckrace");
            t.truckbrake = buttons[1] = button("truckbrake");
            t.truckhandbrake = buttons[2] = button("truckhandbrake");
            t.truckleft = buttons[3] = button("truckleft");
            t.truckright = buttons[4] = button("truckright");
            c = &t;
        } else if (kind == Kind::Car2) {
            auto& w = car->addComponent<CarsWorking1>();
            w.car2camera = followCamera->ref();
            w.carrace = buttons[0] = button("carrace");
            w.carbrake = buttons[1] = button("carbrake");
            w.carhandbrake = buttons[2] = button("carhandbrake");
            w.carleft = buttons[3] = button("carleft");
            w.carright = buttons[4] = button("carright");
            c = &w;
        } else {
            auto& p = car->addComponent<PizzaCarWorking>();
            p.carcamera = followCamera->ref();
            p.maincamera = fieldHost->ref();
            p.car = car->ref();
            p.race = buttons[0] = button("race");
            p.brake = buttons[1] = button("brake");
            p.handbrake = buttons[2] = button("handbrake");
            p.left = buttons[3] = button("left");
            p.right = buttons[4] = button("right");
            c = &p;
        }
        c->life1 = icons[0]->ref();
        c->life2 = icons[1]->ref();
        c->life3 = icons[2]->ref();
        c->life4 = icons[3]->ref();
        c->life5 = icons[4]->ref();
        c->lifes = panel->ref();
        c->hitsound = hit;
        return *c;
    }

    Object& expectedHost() { return GetParam().dialogOnFieldHost ? *fieldHost : *tagged; }
    Object& otherHost() { return GetParam().dialogOnFieldHost ? *tagged : *fieldHost; }
    bool kinematic() { return car->getComponent<Rigidbody>()->isKinematic; }
    int iconsShown() {
        int n = 0;
        for (Object* i : icons) n += i->activeSelf() ? 1 : 0;
        return n;
    }
    // Failure sequences running: on the dialog host, or on the carrier when the host has none.
    std::size_t failSequences() {
        return expectedHost().getComponent<GameDialogs>()->runningRoutines() +
               carrier->runningRoutines();
    }
    bool anyButtonShown() {
        for (auto& b : buttons)
            if (shown(b)) return true;
        return false;
    }
    // Rams a fresh wall with this tag; true if the contact came.
    bool crash(const std::string& tag) {
        Object& w = wall("wall " + std::to_string(walls_), tag, {0, 0, 50.0f + 20 * walls_});
        ++walls_;
        const bool ok = ram(*car, w);
        w.setActive(false);
        return ok;
    }
    // After the ending sequence started this frame: nothing at 4 s, the failure dialog by
    // 4.01 s and the next frame, on the carrier's dialog host only.
    void expectFailureDialogAfter401() {
        seconds(4.0);
        EXPECT_FALSE(failureShown(expectedHost()));
        seconds(0.01 + 1.0 / 60);
        EXPECT_TRUE(failureShown(expectedHost()));
        EXPECT_FALSE(failureShown(otherHost()));
        EXPECT_EQ(time().timeScale, 0);
    }

    Object* tagged = nullptr;
    Object* fieldHost = nullptr;
    Object* followCamera = nullptr;
    Object* car = nullptr;
    Object* panel = nullptr;
    Object* icons[5] = {};
    Ref<Object> buttons[5];
    ClipRef hit;
    LivesCarrier* carrier = nullptr;
    int walls_ = 0;
};

TEST_P(LivesTest, ExemptTagsCostNoLifeAndNoVibration) {
    frame();
    for (const char* tag : {"Ground", "Destination", GetParam().exemptTag}) {
        ASSERT_TRUE(crash(tag)) << tag;
        EXPECT_EQ(carrier->crashCount(), 0) << tag;
    }
    EXPECT_EQ(vibrations(), 0);
    EXPECT_EQ(iconsShown(), 5);
    EXPECT_FALSE(logged("Car is Hitting with some Objects"));

    ASSERT_TRUE(crash(GetParam().costlyTag));
    EXPECT_EQ(carrier->crashCount(), 1);
    EXPECT_EQ(vibrations(), 1);
    ASSERT_TRUE(crash("walkers_"));  // tags are compared exactly
    EXPECT_EQ(carrier->crashCount(), 2);
}

TEST_P(LivesTest, FiveCrashesHideTheIconsFromLife5DownAndFailTheLevel) {
    frame();
    for (int k = 1; k <= 4; ++k) {
        ASSERT_TRUE(crash("Wall"));
        EXPECT_EQ(carrier->crashCount(), k);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(icons[i]->activeSelf(), i < 5 - k) << k << i;
    }
    EXPECT_EQ(vibrations(), 4);
    EXPECT_EQ(logCount("Car is Hitting with some Objects"), 4);
    EXPECT_TRUE(anyButtonShown());

    ASSERT_TRUE(crash("Wall"));  // the fifth: LevelFail starts in this frame
    EXPECT_EQ(iconsShown(), 0);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(anyButtonShown());
    EXPECT_EQ(failSequences(), 1u);
    frame();
    EXPECT_FALSE(anyButtonShown());
    EXPECT_EQ(panel->activeSelf(), !GetParam().failHidesPanel);
    EXPECT_EQ(kinematic(), GetParam().failFreezesCar);
    EXPECT_EQ(failSequences(), 1u);  // the count stays at five, the sequence starts once

    // A sixth crash before the dialog changes nothing the player sees (the pizza car is
    // frozen by now: let it roll again so that it can crash).
    car->getComponent<Rigidbody>()->isKinematic = false;
    ASSERT_TRUE(crash("Wall"));
    EXPECT_EQ(carrier->crashCount(), 6);
    EXPECT_EQ(iconsShown(), 0);
    EXPECT_FALSE(anyButtonShown());
    EXPECT_FALSE(failureShown(expectedHost()));
    EXPECT_EQ(failSequences(), 1u);
}

TEST_P(LivesTest, FailureDialogComesExactly401SecondsAfterTheFifthCrash) {
    frame();
    for (int k = 0; k < 4; ++k) ASSERT_TRUE(crash("Wall"));
    ASSERT_TRUE(crash("Wall"));
    EXPECT_TRUE(anyButtonShown());  // the controls go 0.01 s later
    frame();
    EXPECT_FALSE(anyButtonShown());
    seconds(4.0 - 1.0 / 60);
    EXPECT_FALSE(failureShown(expectedHost()));
    seconds(0.01 + 1.0 / 60);
    EXPECT_TRUE(failureShown(expectedHost()));
    EXPECT_FALSE(failureShown(otherHost()));
    EXPECT_FALSE(successShown(expectedHost()));
}

TEST_P(LivesTest, RunningOverAPedestrianFailsWithLivesLeft) {
    const CarrierCase& c = GetParam();
    Object& pedestrian = walker("pedestrian", "walkers", {0, 0, 30});
    frame();
    ASSERT_TRUE(ram(*car, pedestrian));

    // The strike's own steps, in the frame it happened.
    EXPECT_EQ(carrier->crashCount(), 1);
    EXPECT_EQ(iconsShown(), 4);
    EXPECT_EQ(kinematic(), c.frozenAtStrike);
    EXPECT_EQ(vibrations(), c.vibrationsAtStrike);
    EXPECT_EQ(followCamera->activeSelf(), !c.followCameraOffAtStrike);
    EXPECT_TRUE(expectedHost().getComponent<Camera>()->enabled());
    EXPECT_FALSE(otherHost().getComponent<Camera>()->enabled());
    EXPECT_FALSE(pedestrian.getComponent<CharterScript>()->enabled());
    EXPECT_EQ(pedestrian.getComponent<Animation>()->currentClip(), "death");
    auto* source = car->getComponent<AudioSource>();
    EXPECT_EQ(source->clip, hit);
    EXPECT_EQ(source->oneShotCount(), 1u);
    EXPECT_TRUE(anyButtonShown());

    frame();  // LevelFail, 0.01 s on
    EXPECT_FALSE(anyButtonShown());
    EXPECT_EQ(kinematic(), c.frozenAtStrike || c.failFreezesCar);
    EXPECT_EQ(panel->activeSelf(), !c.failHidesPanel);
    const Vector3 stoppedAt = pedestrian.transform().position();
    seconds(4.0 - 1.0 / 60 - 0.01);
    EXPECT_FALSE(failureShown(expectedHost()));
    seconds(0.01 + 1.0 / 60);
    EXPECT_TRUE(failureShown(expectedHost()));
    EXPECT_FALSE(failureShown(otherHost()));
    EXPECT_EQ(pedestrian.transform().position(), stoppedAt);
}

TEST_P(LivesTest, PedestrianStrikeAsTheFifthCrashShowsTheFailureDialog) {
    Object& pedestrian = walker("pedestrian", "walkers", {0, 0, 300});
    frame();
    for (int k = 0; k < 4; ++k) ASSERT_TRUE(crash("Wall"));
    ASSERT_TRUE(ram(*car, pedestrian));  // LevelFail from the strike and from the fifth count
    EXPECT_EQ(iconsShown(), 0);
    expectFailureDialogAfter401();
}

TEST_P(LivesTest, LifeLineEveryFrameOnlyWhereTheCarrierWritesIt) {
    frames(10);
    EXPECT_EQ(logCount("My Life is 0"), GetParam().logsLifeEachFrame ? 10 : 0);
    ASSERT_TRUE(crash("Wall"));
    frames(3);
    EXPECT_EQ(logCount("My Life is 1") >= 3, GetParam().logsLifeEachFrame);
    EXPECT_EQ(logged("My Life is 1"), GetParam().logsLifeEachFrame);
}

TEST_P(LivesTest, PauseHoldsThePendingFailure) {
    frame();
    for (int k = 0; k < 5; ++k) ASSERT_TRUE(crash("Wall"));
    time().timeScale = 0;
    frames(600);
    EXPECT_FALSE(failureShown(expectedHost()));
    EXPECT_TRUE(anyButtonShown());  // even the 0.01 s step waits
    time().timeScale = 1;
    expectFailureDialogAfter401();
}

TEST_P(LivesTest, CountStartsAtZeroWhateverTheSceneSays) {
    if (GetParam().kind == Kind::Car2)
        static_cast<CarsWorking1*>(carrier)->lifecountcar2 = 4;
    else if (GetParam().kind == Kind::Truck)
        static_cast<TruckWorking*>(carrier)->lifecount = 4;
    else
        static_cast<PizzaCarWorking*>(carrier)->lifecount = 4;
    frame();
    EXPECT_EQ(carrier->crashCount(), 0);
    EXPECT_EQ(iconsShown(), 5);
}

INSTANTIATE_TEST_SUITE_P(Carriers, LivesTest, ::testing::ValuesIn(kCarriers),
                         [](const auto& info) { return std::string(info.param.name); });

// Scene faults: empty icon and panel fields and a pedestrian without walker or animation are
// reported with the object's path and field; the level still fails.
class LivesFaultTest : public TransportFixture {};

TEST_F(LivesFaultTest, EmptyFieldsAreReportedNotFatal) {
    open(3);
    Object& host = dialogHost("Main Camera", true);
    Object& truck = vehicle("truck", {0, 0, 0});
    truck.addComponent<TruckWorking>();  // nothing bound at all
    Object& p = object("pedestrian");
    p.tag = "walkers";
    p.transform().setPosition({0, 0, 30});
    p.addComponent<BoxCollider>().size = {2, 2, 2};
    frame();
    ASSERT_TRUE(ram(truck, p));
    EXPECT_TRUE(logged("scene: transport: truck: TruckWorking.life5 is not set"));
    EXPECT_TRUE(logged("scene: transport: truck: TruckWorking.truckcamera is not set"));
    EXPECT_TRUE(logged("scene: transport: truck: TruckWorking.hitsound is not set"));
    EXPECT_TRUE(
        logged("scene: transport: pedestrian: was run over but has no CharterScript to "
               "stop (TruckWorking on 'truck')"));
    EXPECT_TRUE(
        logged("scene: transport: pedestrian: was run over but has no Animation to play "
               "\"death\" (TruckWorking on 'truck')"));
    seconds(4.05);
    EXPECT_TRUE(logged("scene: transport: truck: TruckWorking.truckrace is not set"));
    EXPECT_TRUE(logged("scene: transport: truck: TruckWorking.lifes is not set"));
    EXPECT_TRUE(failureShown(host));
    EXPECT_EQ(logCount("scene: transport: truck: TruckWorking.life5 is not set"), 1);
}

TEST_F(LivesFaultTest, NoDialogHostIsReportedOnce) {
    open(3);
    Object& car = vehicle("pizza car", {0, 0, 0});
    car.addComponent<PizzaCarWorking>();
    Object& p = object("pedestrian");
    p.tag = "walkers";
    p.transform().setPosition({0, 0, 30});
    p.addComponent<BoxCollider>().size = {2, 2, 2};
    frame();
    ASSERT_TRUE(ram(car, p));
    seconds(4.1);
    EXPECT_EQ(logCount("scene: transport: pizza car: PizzaCarWorking.maincamera is not set"), 1);
}

}  // namespace
}  // namespace transport_test
