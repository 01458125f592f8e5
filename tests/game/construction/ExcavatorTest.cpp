// The excavator: the dig tap, the swing of the upper body, the wait for the dig animation and
// the hand-over of the controls to the dumper.
#include <string>
#include <vector>

#include "ConstructionFixture.h"
#include "common/PrefKeys.h"
#include "construction/VehicleController.h"
#include "construction/excavatormovement.h"
#include "construction/rotationexcavator.h"
#include "controls/CarController.h"
#include "controls/Rotation.h"
#include "host/anim/Animation.h"
#include "host/render/SpriteRenderer.h"
#include "host/render/TextMesh.h"

namespace construction_test {
namespace {

constexpr float kDigSeconds = 0.5f;  // 30 frames: shorter than the 278-frame swing
constexpr int kDigFrames = 30;

// A vehicle with the touch-pad controls and the steering wheel, both on.
Object& drivable(Object& o) {
    auto& rb = o.addComponent<Rigidbody>();
    rb.useGravity = false;
    rb.isKinematic = true;
    o.addComponent<CarController>();
    o.addComponent<Rotation>();
    return o;
}

bool controlsOn(const Object& o) {
    return o.getComponent<CarController>()->enabled() && o.getComponent<Rotation>()->enabled();
}
bool controlsOff(const Object& o) {
    return !o.getComponent<CarController>()->enabled() && !o.getComponent<Rotation>()->enabled();
}

class ExcavatorTest : public ConstructionFixture {
  protected:
    // The excavator level at scene index `index`: controls camera, dig button, the excavator
    // with its body and sand, the sign, the dumper's arrow, and the dialog host handing over
    // from `exc` (two excavators) to the dumper.
    void build(int index) {
        open(index, "excavator");
        cam = &camera("hcam");
        dig = &box("dig", 0);
        forward = loadSprite("dig_ready");
        reverse = loadSprite("dig_busy");
        dig->addComponent<SpriteRenderer>().sprite = forward;

        excavator = &object("excavator");
        auto& anim = excavator->addComponent<Animation>();
        anim.clips = {{excavatormovement::kDigClip, kDigSeconds, false, "dig", {}}};
        anim.playAutomatically = false;
        body = &object("body", excavator);
        inSand = &inactive("insand");
        dumperSand = &inactive("dumpersand");
        sign = &inactive("fill again");
        sign->addComponent<TextMesh>().text = "Fill again";
        sign->transform().setLocalPosition({1, 2, 3});
        arrow = &inactive("dumper arrow");
        particles = &object("sandpar");

        Object& host = dialogHost();
        exc0 = &drivable(object("exc0"));
        exc1 = &drivable(object("exc1"));
        dumper = &object("dumper");
        drivable(*dumper);
        dumper->getComponent<CarController>()->setEnabled(false);
        dumper->getComponent<Rotation>()->setEnabled(false);
        auto& vc = host.addComponent<VehicleController>();
        vc.exc = {exc0->ref(), exc1->ref()};
        vc.dumper = dumper->ref();
        vc.excavator1 = exc0->ref();

        auto& em = excavator->addComponent<excavatormovement>();
        em.hcamera = excavator->refTo(cam);
        em.joystick = dig->ref();
        em.joyForward = forward;
        em.joyReverse = reverse;
        em.excavatorbody = body->ref();
        em.excavatorinsand = inSand->ref();
        em.sandindumper = dumperSand->ref();
        em.sandpar = particles->ref();
        em.fillAgainTextMesh = sign->ref();
        em.dumperArrow = arrow->ref();
        ex = &em;
    }
    void tapDig() { tapFrame(*cam, *dig); }
    float bodyYaw() const {
        float y = body->transform().localEulerAngles().y;
        return y > 180 ? y - 360 : y;
    }
    const SpriteRef& buttonSprite() const { return dig->getComponent<SpriteRenderer>()->sprite; }
    bool handedOver() const {
        return arrow->activeSelf() && !dig->activeSelf() &&
               dumper->getComponent<CarController>()->enabled();
    }

    Camera* cam = nullptr;
    Object *dig = nullptr, *excavator = nullptr, *body = nullptr, *inSand = nullptr;
    Object *dumperSand = nullptr, *sign = nullptr, *arrow = nullptr, *particles = nullptr;
    Object *exc0 = nullptr, *exc1 = nullptr, *dumper = nullptr;
    excavatormovement* ex = nullptr;
    SpriteRef forward, reverse;
};

TEST_F(ExcavatorTest, StartReadsTheTableAndTheSignsPlace) {
    build(5);
    frame();
    EXPECT_EQ(ex->howManyTimesPick, 1);
    EXPECT_FALSE(particles->activeSelf());
    EXPECT_EQ(ex->fillAgainTextMeshPos, (Vector3{1, 2, 3}));
    EXPECT_TRUE(ex->isjoystickup);
    EXPECT_FALSE(ex->dumped);
}

class ExcavatorHandOverTest : public ExcavatorTest, public ::testing::WithParamInterface<int> {};

// One load is enough from scene index 3 on: the hand-over comes once the dig animation ends.
TEST_P(ExcavatorHandOverTest, OneTapHandsOverAfterTheDig) {
    build(GetParam());
    frame();
    tapDig();
    EXPECT_TRUE(logged("new dig"));
    EXPECT_EQ(ex->Counter, 1);
    EXPECT_TRUE(ex->isJoyStickPressed);
    EXPECT_FALSE(ex->isjoystickup);
    EXPECT_EQ(buttonSprite(), reverse);
    EXPECT_TRUE(excavator->getComponent<Animation>()->isPlaying(excavatormovement::kDigClip));

    frames(kDigFrames - 2);
    EXPECT_FALSE(handedOver());
    EXPECT_FALSE(logged("Car Change"));
    frames(2);
    EXPECT_TRUE(handedOver());
    EXPECT_EQ(count("Car Change"), 1);
    EXPECT_TRUE(ex->dumped);
    EXPECT_FALSE(ex->isJoyStickPressed);
    EXPECT_EQ(buttonSprite(), forward);
    EXPECT_FALSE(sign->activeSelf());
    EXPECT_FALSE(dumper->getComponent<Rigidbody>()->isKinematic);
    EXPECT_TRUE(controlsOn(*dumper));
    // "choice" unset reads 0: the first excavator keeps its controls, the second loses them.
    EXPECT_TRUE(controlsOn(*exc0));
    EXPECT_TRUE(controlsOff(*exc1));

    // The sand shows in the dumper at the peak of the swing but grows only from the second load.
    frames(280);
    EXPECT_TRUE(dumperSand->activeSelf());
    EXPECT_FLOAT_EQ(dumperSand->transform().localScale().y, 1);
}

INSTANTIATE_TEST_SUITE_P(LevelsWithOneLoad, ExcavatorHandOverTest, ::testing::Values(3, 10, 17));

class ExcavatorNoHandOverTest : public ExcavatorTest, public ::testing::WithParamInterface<int> {};

// Scenes 0 to 2 need no load (the count never equals it after a tap); past the table the scene
// is reported and keeps the default of 0.
TEST_P(ExcavatorNoHandOverTest, EveryDigEndsWithTheSign) {
    build(GetParam());
    frame();
    EXPECT_EQ(ex->howManyTimesPick, 0);
    for (int dig = 1; dig <= 2; ++dig) {
        tapDig();
        EXPECT_FALSE(sign->activeSelf());
        frames(kDigFrames + 1);
        EXPECT_TRUE(sign->activeSelf()) << "dig " << dig;
        EXPECT_FALSE(ex->dumped);
        EXPECT_FALSE(handedOver());
        EXPECT_EQ(buttonSprite(), forward);
    }
    EXPECT_EQ(ex->Counter, 2);
    EXPECT_FALSE(logged("Car Change"));
    const bool pastTable = GetParam() < 0 || GetParam() > 17;
    EXPECT_EQ(logged("scene: excavator: excavator: excavatormovement.pictimeCal has no entry for "
                     "scene index " +
                     std::to_string(GetParam()) + " (entries 0 to 17); howManyTimesPick stays 0"),
              pastTable);
}

INSTANTIATE_TEST_SUITE_P(ScenesWithoutLoads, ExcavatorNoHandOverTest,
                         ::testing::Values(0, 2, 18, -1));

TEST_F(ExcavatorTest, TapsDuringADigAreIgnored) {
    build(0);
    frame();
    tapDig();
    for (int i = 0; i < 3; ++i) {
        frames(5);
        tapDig();
    }
    EXPECT_EQ(ex->Counter, 1);
    EXPECT_EQ(count("new dig"), 1);
    EXPECT_TRUE(ex->status);
    frames(kDigFrames);
    tapDig();  // ready again
    EXPECT_EQ(ex->Counter, 2);
    EXPECT_EQ(count("new dig"), 2);
}

TEST_F(ExcavatorTest, TapsBesideTheButtonOrWithoutAHitDoNothing) {
    build(5);
    Object& other = box("scenery", 3);
    frame();
    tapFrame(*cam, other);
    tapFrameAt({5, 5});
    frames(kDigFrames + 1);
    EXPECT_EQ(ex->Counter, 0);
    EXPECT_FALSE(ex->isJoyStickPressed);
    EXPECT_FALSE(handedOver());
}

// The swing speed rises by 0.005 a frame to its peak and falls back below 0. The first frame
// of a scene already takes it to -0.005, so a dig's first frame out turns the body by 0°.
TEST_F(ExcavatorTest, SwingFramesAndAngles) {
    build(0);
    frame();
    const float rest = bodyYaw();
    EXPECT_NEAR(rest, 0.005f, 1e-4f);
    tapDig();  // the tap comes after this frame's swing steps
    EXPECT_TRUE(ex->status);
    EXPECT_FALSE(inSand->activeSelf());

    int out = 0;
    float peakYaw = rest;
    while (ex->status && out < 1000) {
        frame();
        ++out;
        peakYaw = std::max(peakYaw, bodyYaw());
        if (ex->status) {
            EXPECT_TRUE(inSand->activeSelf()) << "frame " << out;
        }
    }
    EXPECT_EQ(out, 140);  // 0, 0.005, ... 0.695
    EXPECT_NEAR(ex->yamount, 0.69f, 1e-4f);
    EXPECT_TRUE(logged("0.6949995"));
    EXPECT_FALSE(inSand->activeSelf());
    EXPECT_TRUE(dumperSand->activeSelf());
    // Out by 48.65°; the peak frame already turns back by 0.69°.
    EXPECT_NEAR(peakYaw - rest, 48.65f - 0.69f, 0.01f);

    int back = 0;
    float lastYaw = bodyYaw();
    while (back < 1000) {
        frame();
        if (bodyYaw() == lastYaw) break;
        lastYaw = bodyYaw();
        ++back;
    }
    EXPECT_EQ(back, 139);  // with the peak frame's, 140 steps back
    EXPECT_NEAR(ex->yamount, -0.005f, 1e-5f);
    // Back by 47.95° in all: each dig leaves the body 0.7° further round.
    EXPECT_NEAR(bodyYaw() - rest, 0.7f, 0.01f);
}

// A dig shorter than the swing makes the button ready while the body is still swinging out; a
// tap then turns the swing round early.
TEST_F(ExcavatorTest, TapDuringTheSwingOutTurnsItBack) {
    build(0);
    frame();
    tapDig();
    frames(kDigFrames + 1);
    ASSERT_TRUE(ex->status);
    ASSERT_FALSE(ex->isJoyStickPressed);
    const float speed = ex->yamount;
    tapDig();
    EXPECT_FALSE(ex->status);
    const float before = bodyYaw();
    frame();
    EXPECT_LT(bodyYaw(), before);
    // One step out in the tap's frame, one back in the next.
    EXPECT_NEAR(ex->yamount, speed, 1e-5f);
}

TEST_F(ExcavatorTest, ALoadAfterTheFirstGrowsTheDumpersSandOnce) {
    build(0);
    frame();
    tapDig();
    frames(300);
    ex->Counter = 1;  // a second load comes next
    tapDig();
    frames(300);
    EXPECT_FLOAT_EQ(dumperSand->transform().localScale().y, 1.5f);
}

TEST_F(ExcavatorTest, MissingReferencesAreReportedNotFollowed) {
    build(5);
    ex->excavatorbody = {};
    ex->hcamera = {};
    frame();
    tapDig();
    frames(3);
    EXPECT_EQ(count("scene: excavator: excavator: excavatormovement.excavatorbody is not set"), 1);
    EXPECT_EQ(count("scene: excavator: excavator: excavatormovement.hcamera is not set"), 1);
    EXPECT_EQ(ex->Counter, 0);
}

// ---- the hand-over itself ---------------------------------------------------------------

struct ChoiceCase {
    bool stored;
    int choice;
    std::vector<bool> kept;
};

class ChangeCarTest : public ExcavatorTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChangeCarTest, OnlyTheChosenVehicleKeepsItsControls) {
    build(5);
    Object& exc2 = drivable(object("exc2"));
    auto* vc = scene().findWithTag("MainCamera")->getComponent<VehicleController>();
    vc->exc.push_back(exc2.ref());
    if (GetParam().stored) prefs().setInt(PrefKeys::choice, GetParam().choice);
    frame();
    vc->ChangeCar();
    const std::vector<Object*> vehicles{exc0, exc1, &exc2};
    for (std::size_t j = 0; j < vehicles.size(); ++j) {
        if (GetParam().kept[j]) {
            EXPECT_TRUE(controlsOn(*vehicles[j])) << j;
        } else {
            EXPECT_TRUE(controlsOff(*vehicles[j])) << j;
        }
    }
    EXPECT_TRUE(controlsOn(*dumper));
    EXPECT_FALSE(dumper->getComponent<Rigidbody>()->isKinematic);
}

INSTANTIATE_TEST_SUITE_P(Choices, ChangeCarTest,
                         ::testing::Values(ChoiceCase{false, 0, {true, false, false}},
                                           ChoiceCase{true, 1, {false, true, false}},
                                           ChoiceCase{true, 2, {false, false, true}},
                                           ChoiceCase{true, 7, {false, false, false}},
                                           ChoiceCase{true, -3, {false, false, false}}));

TEST_F(ExcavatorTest, ChangeCarReportsEmptyEntriesAndVehiclesWithoutControls) {
    build(5);
    auto* vc = scene().findWithTag("MainCamera")->getComponent<VehicleController>();
    Object& bare = object("bare");
    vc->exc = {exc0->ref(), {}, bare.ref()};
    frame();
    vc->ChangeCar();
    EXPECT_TRUE(controlsOn(*exc0));
    EXPECT_TRUE(logged("scene: excavator: Main Camera: VehicleController.exc[1] is not set"));
    EXPECT_TRUE(
        logged("scene: excavator: Main Camera: VehicleController.exc[2] has no CarController"));
    EXPECT_TRUE(controlsOn(*dumper));
}

// Answers the brake message the way CarController does, recording who got it.
struct BrakeProbe : Behaviour {
    void ApplyBreaks() { debugLog("brake " + object().name); }
    static void bind(Binder<BrakeProbe>& b) { b.method("ApplyBreaks", &BrakeProbe::ApplyBreaks); }
};
HOST_REGISTER_COMPONENT(BrakeProbe, "construction_test.BrakeProbe");

TEST_F(ExcavatorTest, ApplyBreaksMessagesTheExcavatorThenTheDumper) {
    build(5);
    exc0->addComponent<BrakeProbe>();
    dumper->addComponent<BrakeProbe>();
    frame();
    Log::instance().sceneStarted();
    scene().findWithTag("MainCamera")->getComponent<VehicleController>()->ApplyBreaks(true);
    std::vector<std::string> probes;
    for (const auto& line : Log::instance().sinceSceneStart())
        if (line.rfind("brake ", 0) == 0) probes.push_back(line);
    EXPECT_EQ(probes, (std::vector<std::string>{"brake exc0", "brake dumper"}));
}

// ---- the cosmetic turner ----------------------------------------------------------------

TEST_F(ExcavatorTest, TurnerTurns18DegreesASecondOfGameTime) {
    open(5);
    Object& o = object("crane");
    o.addComponent<rotationexcavator>();
    frames(60);
    EXPECT_NEAR(o.transform().localEulerAngles().y, 18, 0.01f);
    time().timeScale = 0;
    frames(60);
    EXPECT_NEAR(o.transform().localEulerAngles().y, 18, 0.01f);
    time().timeScale = 1;
}

}  // namespace
}  // namespace construction_test
