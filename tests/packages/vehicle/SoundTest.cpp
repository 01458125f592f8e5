// The driven vehicle's sounds: the engine note follows speed and throttle, the tyres screech
// while sliding or braking hard, a crash is as loud as it was hard, and only the driven
// vehicle sounds.
#include "VehicleWorld.h"

#include "host/audio/AudioSource.h"
#include "packages/vehicle/VehicleSound.h"

using namespace host;
using vehicle::Control;
using vehicle::VehicleSound;

namespace vehicle_test {
namespace {

using VehicleSoundTest = VehicleTest;

// A bare VehicleSound with no scene is enough here, because engineNote works from its two
// arguments and the component's own settings.
TEST_F(VehicleSoundTest, EngineNoteRisesWithSpeedAndThrottleAndStopsAtTheTop) {
    VehicleSound s;
    const vehicle::EngineNote idle = s.engineNote(0, 0);
    EXPECT_FLOAT_EQ(idle.pitch, s.idlePitch);
    EXPECT_FLOAT_EQ(idle.volume, s.idleVolume);
    // Starting from 0, the round at standstill only asks for a pitch and volume above nothing;
    // each later speed must beat the one before it.
    float lastPitch = 0, lastVolume = 0;
    for (float speed : {0.0f, 5.0f, 10.0f, 20.0f}) {
        const vehicle::EngineNote n = s.engineNote(speed, 0);
        EXPECT_GT(n.pitch, lastPitch) << speed;
        EXPECT_GT(n.volume, lastVolume) << speed;
        lastPitch = n.pitch, lastVolume = n.volume;
        // This is checked at 20 as well, so the throttle still lifts the pitch where more speed no
        // longer does.
        EXPECT_GT(s.engineNote(speed, 1).pitch, n.pitch) << "throttle at " << speed;
    }
    // Beyond full speed and backwards the note is the same as at full speed forwards.
    EXPECT_FLOAT_EQ(s.engineNote(40, 0).pitch, s.engineNote(20, 0).pitch);
    EXPECT_FLOAT_EQ(s.engineNote(-20, 0).pitch, s.engineNote(20, 0).pitch);
    EXPECT_LE(s.engineNote(100, 5).volume, 1.0f);
}

TEST_F(VehicleSoundTest, CrashLoudnessFollowsTheImpact) {
    VehicleSound s;
    // Impacts below 1.5 are silent, 1.5 gives about 0.2 and 12 gives full loudness. Halfway, at
    // 6.75, a straight ramp gives 0.2 + 0.8 * 5.25 / 10.5 = 0.6, the middle of its band. Where low
    // equals high, the two checks together pin the exact value.
    struct Case {
        float impact, low, high;
    } cases[] = {{0, 0, 0},  {1.4f, 0, 0}, {1.5f, 0.19f, 0.21f}, {6.75f, 0.55f, 0.65f},
                 {12, 1, 1}, {40, 1, 1}};
    for (const Case& c : cases) {
        EXPECT_GE(s.crashVolume(c.impact), c.low) << c.impact;
        EXPECT_LE(s.crashVolume(c.impact), c.high) << c.impact;
    }
}

TEST_F(VehicleSoundTest, TyresScreechWhenSlidingOrBrakingHard) {
    VehicleSound s;
    // A slide counts the same to either side. Both brakes also need speed: at 15 they screech, at
    // 3 they stay quiet.
    struct Case {
        float sideways, forward;
        bool brake, handbrake, screech;
    } cases[] = {
        {0, 15, false, false, false},                              // cruising
        {3, 10, false, false, true},                               // sliding sideways
        {-3, 10, false, false, true}, {0, 15, true, false, true},  // hard braking
        {0, 15, false, true, true},                                // handbrake at speed
        {0, 3, true, false, false},                                // braking to a stand
        {0, 3, false, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.screeches(c.sideways, c.forward, c.brake, c.handbrake), c.screech)
            << c.sideways << " " << c.forward << " " << c.brake << c.handbrake;
}

// The raw pointers refer to things created in w.scene, so they are good only as long as w is.
struct SoundWorld {
    VehicleWorld w;
    vehicle::VehicleButtons* set = nullptr;
    Car car;
    VehicleSound* sound = nullptr;
    AudioSource* engine = nullptr;
    AudioSource* impacts = nullptr;

    SoundWorld() {
        set = &w.buttons("controls", 0);
        car = w.car("car", {0, 0.6f, 0}, set);
        sound = &car.object->addComponent<VehicleSound>();
        Object& e = w.scene.createObject("engine sound", car.object);
        engine = &e.addComponent<AudioSource>();
        engine->clip = makeClip("engine", 1000, 1, std::vector<std::int16_t>(500, 100));
        engine->loop = true;
        // With automatic start off, a playing engine source shows that the vehicle's sound
        // component started it.
        engine->playOnAwake = false;
        // Crashes get a source of their own, so its one-shot count holds nothing but impacts.
        impacts = &car.object->addComponent<AudioSource>();
        impacts->playOnAwake = false;
        sound->engine = e.refTo(engine);
        sound->impacts = car.object->refTo(impacts);
        sound->crash = makeClip("hit", 1000, 1, std::vector<std::int16_t>(500, 100));
        // Building comes last, once both sources and the crash clip are wired to the component.
        w.build();
    }
};

TEST_F(VehicleSoundTest, OnlyTheDrivenVehicleSoundsAndItsNoteRisesAsItDrives) {
    SoundWorld s;
    // No pedal has been touched yet: visible buttons alone make the vehicle driven and start its
    // engine.
    s.w.frame();
    ASSERT_TRUE(s.engine->isPlaying());
    const float idle = s.engine->pitch;
    s.w.press(1, VehicleWorld::centre(0, Control::Race));
    s.w.frames(90);
    EXPECT_GT(s.engine->pitch, idle + 0.2f);
    EXPECT_TRUE(s.engine->isPlaying());

    // The note hears the pedal of this very frame, pressed and lifted.
    auto noteWith = [&](float throttle) {
        // The velocity is read after the frame, before the next physics step changes it, so it is
        // the one the sound worked with.
        return s.sound->engineNote(s.car.body->velocity().magnitude(), throttle).pitch;
    };
    EXPECT_FLOAT_EQ(s.engine->pitch, noteWith(1));
    s.w.lift(1, VehicleWorld::centre(0, Control::Race));
    // lift() has already run a frame with the ended touch, so the pitch is compared on the second
    // frame without the pedal.
    s.w.frame();
    EXPECT_FLOAT_EQ(s.engine->pitch, noteWith(0));
    s.w.press(1, VehicleWorld::centre(0, Control::Race));
    s.w.frame();
    EXPECT_FLOAT_EQ(s.engine->pitch, noteWith(1));

    // Its buttons hidden, the vehicle is no longer driven: the engine falls silent.
    for (Control c : vehicle::kControls) showButton(*s.set, c, false);
    // showButton runs no frame itself, so one is needed for the change to be noticed. The finger
    // is still down on the race pedal, and the engine must fall silent all the same.
    s.w.frame();
    EXPECT_FALSE(s.engine->isPlaying());
}

TEST_F(VehicleSoundTest, ACrashPlaysOnceAndAKnockOrTheGroundDoesNot) {
    SoundWorld s;
    s.w.frame();
    Object& wall = s.w.scene.createObject("wall");
    // The collision is made by hand and dispatched straight to the car's object, so its speed and
    // tag are exact and no real contact is needed.
    Collision c;
    c.object = &wall;
    c.relativeVelocity = {0, 0, 1};  // a knock
    s.car.object->dispatchCollisionEnter(c);
    EXPECT_EQ(s.impacts->oneShotCount(), 0u);
    c.relativeVelocity = {0, 0, 12};
    // The speed would give full loudness, so only the tag can be what keeps this one quiet.
    c.tag = "Ground";
    s.car.object->dispatchCollisionEnter(c);
    EXPECT_EQ(s.impacts->oneShotCount(), 0u);
    c.tag = "Untagged";
    s.car.object->dispatchCollisionEnter(c);
    // The count runs on through all three collisions, so 1 means that only the last was played.
    EXPECT_EQ(s.impacts->oneShotCount(), 1u);
}

}  // namespace
}  // namespace vehicle_test
