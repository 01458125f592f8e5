// The mission typewriter: the text of each scene index, one character per 0.1 s of scaled time
// with one typing sound each (and one more at the end), `l` carried across calls.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "flow/Missions.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"
#include "host/engine/Runtime.h"
#include "host/render/TextMesh.h"
#include "host/scene/SceneManager.h"
#include "support/FrameStepper.h"
#include "support/LogLines.h"

namespace {

using testing_support::logged;

// Runs the typing behaviour frame by frame and records the frames in which the text grew or a
// sound started. The fixture's level() builds a scene, run() steps it and counts frames across
// calls, and everyStep() gives the frames to compare with. When the behaviour starts itself, frame
// 1 begins the first wait and the first character comes on frame 7. When a test calls
// StartMissionMessage between frames, the wait begins at once and the first character comes six
// frames later. The expected texts here repeat in order over the scene indices 3 to 17.
const std::array<std::string, 5> kTexts{
    "Drive the first car and load it on the\nlower portion of the truck. Similarly,\ndrive the "
    "second car on the truck.",
    "Drive the car and load it on the upper\nportion of the truck. Similarly, drive\nthe other "
    "car on the truck and park at\nmarked destination.",
    "Drive the truck through Rings and park\nit on to marked location.",
    "Unload all the cars from upper portion\nand park them on marked destination.",
    "Unload all cars from lower portion of\ntruck and park them on their destination.",
};

constexpr int kFramesPerStep = 6;  // 0.1 s at 60 frames a second

// What the player saw and heard, frame by frame.
struct Typed {
    std::vector<int> charFrames;   // frames where the text grew (by exactly one character)
    std::vector<int> soundFrames;  // frames where a typing sound started
    bool grewByMoreThanOne = false;
};

class MissionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetProcessState();
        host::Log::instance().sceneStarted();
    }

    // A level scene at `index`: the typing behaviour with its audio source, and the hidden
    // mission text under the HUD.
    Missions& level(int index, const std::string& name = "level") {
        // This destroys the scene of an earlier call, so a Missions reference from that call must
        // not be used afterwards. `text` and `source` are replaced below, but `frame` runs on, and
        // a test that wants frame numbers from 1 has to reset it.
        scene = std::make_unique<host::Scene>(name, index);
        host::Object& hud = scene->createObject("hud");
        host::Object& textObject = scene->createObject("MissionText", &hud);
        text = &textObject.addComponent<host::TextMesh>();
        // Hidden at first, so that a test can see the start of typing switch it on.
        textObject.setActive(false);
        host::Object& holder = scene->createObject("mission");
        source = &holder.addComponent<host::AudioSource>();
        source->playOnAwake = false;
        Missions& m = holder.addComponent<Missions>();
        // Shorter than a frame, so each frame's one-shots are the sounds started in it.
        m.clip = host::makeClip("typing", 1000, 1, std::vector<std::int16_t>(10, 1000));
        m.missionTextMesh = textObject.refTo(text);
        m.audioSource = holder.refTo(source);
        return m;
    }

    // Steps the scene and notes what changed in each frame. Frame numbers start at 1 and continue
    // over later calls, so a test can add offsets to a saved `frame`.
    Typed run(int frames) {
        Typed t;
        for (int i = 0; i < frames; ++i) {
            const std::size_t before = text->text.size();
            testing_support::stepFrame(*scene);
            ++frame;
            if (text->text.size() > before + 1) t.grewByMoreThanOne = true;
            if (text->text.size() > before) t.charFrames.push_back(frame);
            // The count is of one-shots still playing. The clip has 10 samples at 1000 Hz, 10 ms
            // against a frame of about 16.7 ms, so a sound is counted in one frame; a longer clip
            // would be counted again in the next.
            for (std::size_t s = 0; s < source->oneShotCount(); ++s) t.soundFrames.push_back(frame);
        }
        return t;
    }

    // The frames of `count` steps in a row: everyStep(7, 3) gives 7, 13, 19.
    static std::vector<int> everyStep(int first, int count) {
        std::vector<int> v;
        for (int i = 0; i < count; ++i) v.push_back(first + i * kFramesPerStep);
        return v;
    }

    std::unique_ptr<host::Scene> scene;
    host::TextMesh* text = nullptr;
    host::AudioSource* source = nullptr;
    int frame = 0;
};

TEST_F(MissionsTest, LevelTwoTypesItsTextOneCharacterAStepWithASoundEach) {
    Missions& m = level(4);
    const std::string& full = kTexts[1];
    const int n = static_cast<int>(full.size());
    // The last sound is due on frame 7 + 6n; running 6n + 18 frames leaves room to catch a sound
    // too many.
    Typed t = run((n + 3) * kFramesPerStep);

    EXPECT_EQ(text->text, full);
    EXPECT_TRUE(text->object().activeSelf());
    EXPECT_FALSE(t.grewByMoreThanOne);
    // Started on frame 1; a character every 0.1 s from then on.
    EXPECT_EQ(t.charFrames, everyStep(1 + kFramesPerStep, n));
    // One sound with each character, and the finishing step's one more.
    EXPECT_EQ(t.soundFrames, everyStep(1 + kFramesPerStep, n + 1));
    EXPECT_EQ(m.l, n);
    // Despite its name the flag is true once the finishing step has run; a new start clears it.
    EXPECT_TRUE(m.isMissionTyping);
    EXPECT_EQ(m.runningRoutines(), 0u);
}

TEST_F(MissionsTest, EachLevelIndexGetsItsTextInTurn) {
    for (int index = 3; index <= 17; ++index) {
        SCOPED_TRACE("scene index " + std::to_string(index));
        frame = 0;
        Missions& m = level(index);
        // Seven frames: one to start and six of waiting, just enough for the first character.
        Typed t = run(kFramesPerStep + 1);
        // The five texts go round: index 3 and index 8 both get the first, index 17 gets the
        // fifth.
        EXPECT_EQ(m.mission1, kTexts[static_cast<std::size_t>(index - 3) % 5]);
        EXPECT_EQ(text->text, m.mission1.substr(0, 1));
        EXPECT_EQ(t.soundFrames.size(), 1u);
        EXPECT_EQ(Missions::missionFor(index), m.mission1);
    }
}

TEST_F(MissionsTest, AnIndexWithoutATextShowsNothingAndIsReported) {
    struct Case {
        int index;
        const char* name;
    };
    // 2 and 18 lie just outside the range that has texts; -1 checks an index below zero.
    for (const Case c :
         {Case{2, "levels"}, Case{18, "level16"}, Case{0, "mainmenu"}, Case{-1, "loose"}}) {
        SCOPED_TRACE(c.name);
        host::Log::instance().sceneStarted();
        frame = 0;
        Missions& m = level(c.index, c.name);
        Typed t = run(5 * kFramesPerStep);
        EXPECT_EQ(m.mission1, "");
        EXPECT_EQ(text->text, "");
        EXPECT_FALSE(text->object().activeSelf());
        EXPECT_TRUE(t.soundFrames.empty());
        EXPECT_EQ(Missions::missionFor(c.index), nullptr);
        EXPECT_TRUE(logged(std::string("scene: ") + c.name +
                           ": mission: Missions has no mission text for scene index " +
                           std::to_string(c.index) + " (scene \"" + c.name + "\")"));
    }
}

TEST_F(MissionsTest, TypingHaltsWhileTheTimeScaleIsZero) {
    Missions& m = level(5);
    const std::string& full = kTexts[2];
    // 19 frames bring characters on frames 7, 13 and 19.
    run(3 * kFramesPerStep + 1);
    ASSERT_EQ(text->text, full.substr(0, 3));

    host::time().timeScale = 0;  // a dialog or the pause
    Typed paused = run(120);
    EXPECT_TRUE(paused.charFrames.empty());
    EXPECT_TRUE(paused.soundFrames.empty());
    EXPECT_EQ(text->text, full.substr(0, 3));

    host::time().timeScale = 1;
    const int resumed = frame;
    Typed t = run((static_cast<int>(full.size()) + 2) * kFramesPerStep);
    EXPECT_EQ(text->text, full);
    ASSERT_FALSE(t.charFrames.empty());
    // The pause began right after a character, so the whole wait of six frames was still ahead.
    EXPECT_EQ(t.charFrames.front(), resumed + kFramesPerStep);
    // One sound for each character left after the first three, and one for the finishing step.
    EXPECT_EQ(t.soundFrames.size(), full.size() - 3 + 1);
    EXPECT_TRUE(m.isMissionTyping);
}

TEST_F(MissionsTest, CharactersAreAppendedToWhatTheTextShows) {
    level(6);
    // Progress is kept in `l`, not in the length of the shown text, so this prefix neither shifts
    // nor shortens the typing.
    text->text = "> ";
    run(2 * kFramesPerStep + 1);
    EXPECT_EQ(text->text, "> " + kTexts[3].substr(0, 2));
}

TEST_F(MissionsTest, ASecondStartContinuesWhereTheFirstStopped) {
    Missions& m = level(7);
    const std::string& full = kTexts[4];
    // 25 frames bring characters on frames 7, 13, 19 and 25.
    run(4 * kFramesPerStep + 1);
    ASSERT_EQ(m.l, 4);

    text->object().setActive(false);
    // This form stops the chain that is still waiting before it starts its own. With both alive,
    // characters would come from two waits and the frames below would not match.
    m.StartMissionMessage(0.1f, m.mission1);
    EXPECT_TRUE(text->object().activeSelf());
    EXPECT_EQ(m.runningRoutines(), 1u);  // the first chain was stopped
    const int restarted = frame;
    Typed t = run((static_cast<int>(full.size()) + 2) * kFramesPerStep);
    EXPECT_EQ(text->text, full);  // nothing typed twice
    EXPECT_FALSE(t.grewByMoreThanOne);
    EXPECT_EQ(t.charFrames,
              everyStep(restarted + kFramesPerStep, static_cast<int>(full.size()) - 4));

    // Once the text is complete, a new start only plays the finishing step's sound.
    m.StartMissionMessage(0.1f, m.mission1);
    EXPECT_FALSE(m.isMissionTyping);
    // `l` already stands at the end, so the one wait of six frames leads straight to the finishing
    // step.
    Typed again = run(3 * kFramesPerStep);
    EXPECT_EQ(text->text, full);
    EXPECT_EQ(again.soundFrames.size(), 1u);
    EXPECT_TRUE(m.isMissionTyping);
    EXPECT_EQ(m.l, static_cast<int>(full.size()));
}

TEST_F(MissionsTest, TheStepTimeIsTheCallersAndScaled) {
    // With no text for index 18 the behaviour's own start leaves mission1 alone and adds no chain,
    // so the frames below come from the explicit call only.
    Missions& m = level(18);  // no text of its own
    m.mission1 = "abc";
    m.StartMissionMessage(0.5f, "abc");
    Typed t = run(5 * 30 + 1);
    EXPECT_EQ(text->text, "abc");
    // 0.5 s is 30 frames. The wait began before the first frame, so the character falls on 30
    // rather than 31.
    EXPECT_EQ(t.charFrames, (std::vector<int>{30, 60, 90}));
    EXPECT_EQ(t.soundFrames, (std::vector<int>{30, 60, 90, 120}));
}

TEST_F(MissionsTest, TheNoArgumentFormTypesMissionTwoAlongsideRunningTyping) {
    Missions& m = level(18);
    EXPECT_EQ(m.mission2, "Criminal is Breaking Out his Gang Members");
    m.mission2 = "Go!";
    m.StartMissionMessage();
    EXPECT_TRUE(text->object().activeSelf());
    // This form uses the 0.1 s step: three characters on frames 6, 12 and 18, then the finishing
    // sound on 24.
    Typed t = run(5 * kFramesPerStep);
    EXPECT_EQ(text->text, "Go!");
    EXPECT_EQ(t.charFrames, everyStep(kFramesPerStep, 3));
    EXPECT_EQ(t.soundFrames, everyStep(kFramesPerStep, 4));

    Missions& typing = level(4);
    // One frame lets the behaviour start and launch the chain for its own text.
    run(1);
    ASSERT_EQ(typing.runningRoutines(), 1u);
    // Unlike the form with arguments, this one does not stop a chain that is already running.
    typing.StartMissionMessage();
    EXPECT_EQ(typing.runningRoutines(), 2u);  // the description's chain keeps going too
}

TEST_F(MissionsTest, WithoutA3DTextNothingIsTypedOrHeard) {
    Missions& m = level(4, "level2");
    // Cleared before the first frame, so the start itself meets the missing text. Index 4 has a
    // mission, which rules out the other reason for silence.
    m.missionTextMesh = nullptr;
    Typed t = run(3 * kFramesPerStep);
    EXPECT_TRUE(t.soundFrames.empty());
    EXPECT_EQ(m.runningRoutines(), 0u);
    EXPECT_TRUE(
        logged("scene: level2: mission: Missions.missionTextMesh is not set; the mission is not "
               "shown"));
}

TEST_F(MissionsTest, TheSoundComesFromTheFieldsSourceElseFromThisObjects) {
    {
        SCOPED_TRACE("field empty: the source beside the behaviour plays");
        Missions& m = level(4);
        m.audioSource = nullptr;
        Typed t = run(2 * kFramesPerStep + 1);
        EXPECT_EQ(t.soundFrames.size(), 2u);
    }
    {
        SCOPED_TRACE("field set: its source plays");
        Missions& m = level(4);
        host::Object& speaker = scene->createObject("speaker");
        auto& other = speaker.addComponent<host::AudioSource>();
        other.playOnAwake = false;
        m.audioSource = speaker.refTo(&other);
        // It ends on the very frame of the first sound, because a clip that has finished would no
        // longer show in `other`'s count. run() itself listens to the holder's source.
        Typed t = run(kFramesPerStep + 1);
        EXPECT_TRUE(t.soundFrames.empty());  // the holder's own source stays quiet
        EXPECT_EQ(other.oneShotCount(), 1u);
    }
}

TEST_F(MissionsTest, SilentTypingIsReportedAndGoesOn) {
    struct Case {
        const char* name;
        bool clip;
        bool source;
        const char* line;
    };
    for (const Case c :
         {Case{"no clip", false, true,
               "scene: level: mission: Missions.clip is not set; typing "
               "is silent"},
          Case{"no source", true, false,
               "scene: level: mission: Missions.audioSource is not set and this object has no "
               "AudioSource; typing is silent"}}) {
        SCOPED_TRACE(c.name);
        host::Log::instance().sceneStarted();
        // Built by hand because level() supplies both the clip and the source that these cases
        // leave out. The audioSource field stays unset in both, so the "no clip" case reaches its
        // source through the one on the same object.
        scene = std::make_unique<host::Scene>("level", 6);
        host::Object& textObject = scene->createObject("MissionText");
        text = &textObject.addComponent<host::TextMesh>();
        Missions& m = scene->createObject("mission").addComponent<Missions>();
        m.missionTextMesh = textObject.refTo(text);
        if (c.clip) m.clip = host::makeClip("typing", 1000, 1, {1000, 1000});
        if (c.source) {
            auto& s = m.object().addComponent<host::AudioSource>();
            s.playOnAwake = false;
        }
        // run() cannot be used here: it reads the fixture's `source`, which stays null unless
        // level() has been called.
        for (int i = 0; i < 3 * kFramesPerStep + 1; ++i) testing_support::stepFrame(*scene);
        EXPECT_EQ(text->text, kTexts[3].substr(0, 3));
        EXPECT_TRUE(logged(c.line));
    }
}

TEST_F(MissionsTest, ATextLongerThanMissionOneStopsAtItsEnd) {
    Missions& m = level(18, "loose");
    m.mission1 = "abc";
    // Characters are taken from mission1 while the end is judged by the argument. After "abc" `l`
    // is 3, short of 6 but past mission1, so typing reports it and goes to the finishing step,
    // which gives the fourth sound.
    m.StartMissionMessage(0.1f, "abcdef");
    Typed t = run(10 * kFramesPerStep);
    EXPECT_EQ(text->text, "abc");
    EXPECT_TRUE(m.isMissionTyping);
    EXPECT_EQ(m.l, 3);
    EXPECT_EQ(t.soundFrames.size(), 4u);
    EXPECT_EQ(m.runningRoutines(), 0u);
    EXPECT_TRUE(logged(
        "scene: loose: mission: Missions.l is 3, outside the 3 characters of mission1; typing "
        "stops"));
}

TEST_F(MissionsTest, ANegativeCharacterIndexFromSceneDataIsReported) {
    Missions& m = level(18, "loose");
    m.mission2 = "Go!";
    // A start does not reset `l`, so a bad value reaches the first step. That step types nothing,
    // reports the index and still sets the finished flag.
    m.l = -2;
    m.StartMissionMessage();
    run(3 * kFramesPerStep);
    EXPECT_EQ(text->text, "");
    EXPECT_TRUE(m.isMissionTyping);
    EXPECT_TRUE(logged(
        "scene: loose: mission: Missions.l is -2, outside the 3 characters of mission2; typing "
        "stops"));
}

// The same behaviour bound from a scene file, as a level carries it.
TEST_F(MissionsTest, AFixtureLevelTypesItsTextWithTheTypingClip) {
    const std::string path = std::string(HAULAGE_TEST_FIXTURES) + "/flow/missions_level.json";
    // The second argument is the scene index, and it alone picks the text: 4 gives the second one
    // here, and the same file opened as 18 below has none.
    ASSERT_TRUE(host::scenes().openFile(path, 4).loaded);
    host::Scene* s = host::scenes().current();
    auto* mesh = s->find("hud/MissionText")->getComponent<host::TextMesh>();
    auto* speaker = s->find("Mission")->getComponent<host::AudioSource>();
    auto* m = s->find("Mission")->getComponent<Missions>();
    host::Runtime runtime;
    int sounds = 0;
    std::size_t heard = 0;
    for (int i = 0; i < (static_cast<int>(kTexts[1].size()) + 3) * kFramesPerStep; ++i) {
        runtime.frame(1.0f / 60.0f);
        // The clip lasts less than a step, so a rise in one-shots is a new sound.
        if (speaker->oneShotCount() > heard) ++sounds;
        // Stored every frame, also when the count falls back after a clip ends; otherwise the next
        // sound would not look like a rise.
        heard = speaker->oneShotCount();
    }
    EXPECT_EQ(mesh->text, kTexts[1]);
    EXPECT_EQ(sounds, static_cast<int>(kTexts[1].size()) + 1);
    EXPECT_TRUE(m->isMissionTyping);

    ASSERT_TRUE(host::scenes().openFile(path, 18).loaded);
    for (int i = 0; i < 3 * kFramesPerStep; ++i) runtime.frame(1.0f / 60.0f);
    // Looked up afresh, because `mesh` belongs to the scene opened first.
    EXPECT_EQ(
        host::scenes().current()->find("hud/MissionText")->getComponent<host::TextMesh>()->text,
        "");
    // The line names the scene by its file.
    EXPECT_TRUE(logged(
        "scene: missions_level.json: Mission: Missions has no mission text for scene index 18 "
        "(scene \"missions_level\")"));
}

}  // namespace
