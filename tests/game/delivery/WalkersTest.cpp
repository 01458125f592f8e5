// The on-foot walkers: the clip of their table for each push of the movement stick, only for
// the stick named "Move_Turn_Joystick", the footstep source of JoystickEvent1, and listening
// only while enabled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "delivery/CartoonBoyWorking.h"
#include "delivery/JoystickWalkers.h"
#include "host/anim/Animation.h"
#include "host/audio/AudioSource.h"
#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "packages/joystick/JoystickNotice.h"
#include "support/FrameStepper.h"

namespace {

constexpr const char* kStick = "Move_Turn_Joystick";
constexpr const char* kBefore = "Stand";  // what the character plays before a report

// Goes through the shared notice, so it reaches whichever walkers are subscribed. The default x of
// 0.3 makes y = 0 a purely sideways push, not a stick at rest.
void move(float y, const char* stick = kStick, float x = 0.3f) {
    joystick::onJoystickMove().send({stick, {x, y}});
}
void moveEnd(const char* stick = kStick) {
    joystick::onJoystickMoveEnd().send({stick, {0, 0}});
}

// Puts both walkers on the camera object and points them at the same character. A clip can then
// come from either table, and only() decides which walker is heard.
class WalkersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetProcessState();
        host::Log::instance().sceneStarted();
        scene.setSourceFile("walk.json");
        host::Object& person = scene.createObject("horse");
        anim = &person.addComponent<host::Animation>();
        // Holds the clips of both tables, so a walker that used the wrong one would play a wrong
        // clip that the checks can see.
        for (const char* c :
             {kBefore, "Tarsus", "Trot", "Idle", "walk", "run", "idle", "pizzawalk", "pizzaidle"})
            anim->clips.push_back({c, 1.0f, true, "", {}});
        host::Object& host = scene.createObject("Main Camera");
        host.tag = "MainCamera";
        // Lives on the walkers' own object, because JoystickEvent1 takes its sound source from
        // there when it starts.
        footsteps = &host.addComponent<host::AudioSource>();
        footsteps->clip = host::makeClip("steps", 1000, 1, std::vector<std::int16_t>(500, 100));
        footsteps->loop = true;
        horse = &host.addComponent<JoystickEvent1>();
        boy = &host.addComponent<JoystickEvent>();
        horse->person = person.ref();
        boy->person = person.ref();
        // Runs the walkers' start, which picks up the footstep source and switches it off. The
        // tests rely on that silent beginning.
        testing_support::stepFrame(scene);
    }

    // Only `live` listens, as the missions leave it.
    void only(JoystickWalker* live) {
        horse->setEnabled(live == horse);
        boy->setEnabled(live == boy);
    }
    // Plays kBefore first. Otherwise a report that changes nothing could not be told from one that
    // picks the clip already playing.
    std::string clipAfter(float y) {
        anim->play(kBefore);
        move(y);
        return anim->currentClip();
    }
    // Counts log lines equal to the whole text, so a message with extra words does not match.
    int lines(const std::string& line) const {
        const auto& all = host::Log::instance().sinceSceneStart();
        return static_cast<int>(std::count(all.begin(), all.end(), line));
    }

    host::Scene scene{"walk", 7};
    host::Animation* anim = nullptr;
    host::AudioSource* footsteps = nullptr;
    JoystickEvent1* horse = nullptr;
    JoystickEvent* boy = nullptr;
};

struct ClipCase {
    const char* walker;  // "JoystickEvent1" or "JoystickEvent"
    bool carrying;       // CartoonBoyWorking::pizzawalk
    float y;
    const char* clip;  // what plays after the report; kBefore: unchanged
};
// GoogleTest finds this by its name and uses it to describe a failing case in words.
void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << c.walker << (c.carrying ? " carrying" : "") << " y=" << c.y;
}

class WalkerClipTest : public WalkersTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(WalkerClipTest, MoveReportsChooseTheClipOfTheWalkersTable) {
    const ClipCase& c = GetParam();
    // The two walkers have different pointer types, so one branch is cast to the shared base to
    // give the conditional a single type.
    only(std::string(c.walker) == "JoystickEvent1" ? static_cast<JoystickWalker*>(horse) : boy);
    // Set after the scene has started, so the walker has to read the flag when the report arrives
    // and not keep a copy from its start.
    CartoonBoyWorking::pizzawalk = c.carrying;
    EXPECT_EQ(clipAfter(c.y), c.clip);
}

// The choice depends on the size of y and not its sign: -0.49 still walks, while 0.5 and -0.5 both
// take the faster clip. A y of exactly 0 leaves the clip alone.
INSTANTIATE_TEST_SUITE_P(Table, WalkerClipTest,
                         ::testing::Values(ClipCase{"JoystickEvent1", false, 0.2f, "Tarsus"},
                                           ClipCase{"JoystickEvent1", false, -0.49f, "Tarsus"},
                                           ClipCase{"JoystickEvent1", false, 0.5f, "Trot"},
                                           ClipCase{"JoystickEvent1", false, -0.5f, "Trot"},
                                           ClipCase{"JoystickEvent1", false, 1.0f, "Trot"},
                                           ClipCase{"JoystickEvent1", false, 0.0f, kBefore},
                                           // The horse's walker ignores the boy's flag.
                                           ClipCase{"JoystickEvent1", true, 0.2f, "Tarsus"},
                                           ClipCase{"JoystickEvent1", true, 0.7f, "Trot"},
                                           ClipCase{"JoystickEvent", false, 0.2f, "walk"},
                                           ClipCase{"JoystickEvent", false, -0.1f, "walk"},
                                           ClipCase{"JoystickEvent", false, 0.5f, "run"},
                                           ClipCase{"JoystickEvent", false, -1.0f, "run"},
                                           ClipCase{"JoystickEvent", false, 0.0f, kBefore},
                                           ClipCase{"JoystickEvent", true, 0.2f, "pizzawalk"},
                                           ClipCase{"JoystickEvent", true, -0.3f, "pizzawalk"},
                                           ClipCase{"JoystickEvent", true, 0.5f,
                                                    kBefore},  // no carrying run
                                           ClipCase{"JoystickEvent", true, -1.0f, kBefore},
                                           ClipCase{"JoystickEvent", true, 0.0f, kBefore}),
                         [](const auto& info) {
                             const ClipCase& c = info.param;
                             // Test names may hold just letters, digits and underscores, and must
                             // differ. For JoystickEvent1 at y = -0.5 the number is -50, and the
                             // minus becomes "m", giving "JoystickEvent1_m50".
                             std::string name = std::string(c.walker) +
                                                (c.carrying ? "_carrying_" : "_") +
                                                std::to_string(static_cast<int>(c.y * 100));
                             for (char& ch : name)
                                 if (ch == '-') ch = 'm';
                             return name;
                         });

TEST_F(WalkersTest, ReleasingTheStickReturnsToTheIdleClipOfTheTable) {
    struct Case {
        JoystickWalker* walker;
        bool carrying;
        const char* idle;
    };
    for (Case c : {Case{horse, false, "Idle"}, Case{horse, true, "Idle"}, Case{boy, false, "idle"},
                   Case{boy, true, "pizzaidle"}}) {
        only(c.walker);
        CartoonBoyWorking::pizzawalk = c.carrying;
        // A full push comes first so that there is a movement to end. The carrying boy has no clip
        // for it, yet his release must still give "pizzaidle".
        move(1.0f);
        moveEnd();
        EXPECT_EQ(anim->currentClip(), c.idle)
            << (c.walker == horse ? "horse" : "boy") << (c.carrying ? " carrying" : "");
    }
}

TEST_F(WalkersTest, PushingFromHalfWayToFullSwitchesAtOneHalf) {
    only(boy);
    // The clip is not reset between reports, so this follows a real push: the change comes exactly
    // at 0.5, and 0.4999 is still the slower clip.
    move(0.3f);
    EXPECT_EQ(anim->currentClip(), "walk");
    move(0.4999f);
    EXPECT_EQ(anim->currentClip(), "walk");
    move(0.5f);
    EXPECT_EQ(anim->currentClip(), "run");
    only(horse);
    move(0.4999f);
    EXPECT_EQ(anim->currentClip(), "Tarsus");
    move(0.5f);
    EXPECT_EQ(anim->currentClip(), "Trot");
}

TEST_F(WalkersTest, ReportsFromAnotherStickChangeNothing) {
    only(horse);
    testing_support::stepFrame(scene);
    // Each walker is tried in turn with the other switched off, so both must filter by stick name
    // themselves.
    for (JoystickWalker* w :
         {static_cast<JoystickWalker*>(horse), static_cast<JoystickWalker*>(boy)}) {
        only(w);
        anim->play(kBefore);
        move(1.0f, "Camera_Joystick");
        move(0.2f, "move_turn_joystick");  // names compare case-sensitively
        moveEnd("Camera_Joystick");
        EXPECT_EQ(anim->currentClip(), kBefore);
        // The footstep state belongs to the horse's walker, and a report it ignores must not touch
        // that state either.
        EXPECT_FALSE(horse->audiochk);
        EXPECT_FALSE(footsteps->enabled());
    }
}

TEST_F(WalkersTest, FootstepsFollowTheMoveReports) {
    only(horse);
    // Start took the walker's own source and switched it off.
    EXPECT_EQ(horse->aud.get(), footsteps);
    EXPECT_FALSE(footsteps->enabled());
    EXPECT_FALSE(horse->audiochk);

    move(0.3f);  // forward: on at once
    EXPECT_TRUE(footsteps->enabled());
    EXPECT_TRUE(horse->audiochk);
    // The flag asks the next frame to switch the sound on. That frame clears it, but the source
    // stays on.
    testing_support::stepFrame(scene);
    EXPECT_TRUE(footsteps->enabled());
    EXPECT_FALSE(horse->audiochk);
    EXPECT_TRUE(footsteps->isPlaying()) << "switching the source on starts its footsteps";

    moveEnd();  // released: silent until the next move report
    EXPECT_FALSE(footsteps->enabled());
    EXPECT_FALSE(horse->audiochk);
    // With no request pending, further frames must not bring the sound back.
    testing_support::stepFrames(scene, 3);
    EXPECT_FALSE(footsteps->enabled());

    move(0.0f);  // purely sideways: the sound comes with the next frame
    EXPECT_FALSE(footsteps->enabled());
    EXPECT_TRUE(horse->audiochk);
    testing_support::stepFrame(scene);
    EXPECT_TRUE(footsteps->enabled());
    EXPECT_FALSE(horse->audiochk);
}

TEST_F(WalkersTest, OnlyEnabledWalkersListen) {
    // A walker needs both notices: without the end report it would keep moving after the stick is
    // released.
    auto listening = [](const void* w) {
        return joystick::onJoystickMove().isSubscribed(w) &&
               joystick::onJoystickMoveEnd().isSubscribed(w);
    };
    // Not simply the opposite of listening: a walker subscribed to one notice of the two fails
    // both checks, which exposes a half-finished unsubscribe.
    auto deaf = [](const void* w) {
        return !joystick::onJoystickMove().isSubscribed(w) &&
               !joystick::onJoystickMoveEnd().isSubscribed(w);
    };
    EXPECT_TRUE(listening(horse));
    EXPECT_TRUE(listening(boy));

    only(boy);
    EXPECT_TRUE(deaf(horse));
    EXPECT_TRUE(listening(boy));
    anim->play(kBefore);
    move(0.8f);
    EXPECT_EQ(anim->currentClip(), "run") << "the boy's table, not the horse's";
    EXPECT_FALSE(footsteps->enabled()) << "the disabled horse walker keeps the sound off";

    only(horse);
    EXPECT_TRUE(listening(horse));
    EXPECT_TRUE(deaf(boy));
    move(0.8f);
    EXPECT_EQ(anim->currentClip(), "Trot");

    // Switching off the whole object must unsubscribe the walker just as disabling the component
    // does, and switching it on must restore both subscriptions.
    horse->object().setActive(false);
    EXPECT_TRUE(deaf(horse));
    horse->object().setActive(true);
    EXPECT_TRUE(listening(horse));

    // The object carries both walkers, so destroying it must leave no subscriber behind; a notice
    // sent later would otherwise reach a dead object. The fixture's pointers to its components are
    // not used after this.
    scene.destroy(horse->object());
    testing_support::stepFrame(scene);
    EXPECT_EQ(joystick::onJoystickMove().subscriberCount(), 0u);
    EXPECT_EQ(joystick::onJoystickMoveEnd().subscriberCount(), 0u);
    move(0.8f);  // nobody left to hear it
}

TEST_F(WalkersTest, AWalkerWithoutItsCharacterReportsItOnce) {
    only(boy);
    boy->person = {};
    // Three reports meet the empty reference, but the log gets one line, so a held stick cannot
    // flood it.
    move(0.3f);
    move(0.8f);
    moveEnd();
    EXPECT_EQ(lines("scene: walk.json: Main Camera: JoystickEvent.person is not set"), 1);
    // This test plays no clip itself, so an empty name shows that the character was left
    // untouched.
    EXPECT_EQ(anim->currentClip(), "");
}

}  // namespace
