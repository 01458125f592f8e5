// Audio sources: playing state that follows clip length and pitch, one-shots on top, delays,
// enabling, and the listener's volume and roll-off as a mixer sees them.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "AudioTestSupport.h"
#include "host/audio/AudioListener.h"
#include "host/audio/AudioSource.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"
#include "support/FrameStepper.h"

using namespace host;
using audio_test::clipOf;
using testing_support::stepFrame;
using testing_support::stepFrames;

namespace {

// Drives AudioSource components through a scene in frames of 1/60 s and checks their playing
// state, their time and the voices that audio() reports for mixing. A test makes a source, starts
// it, steps frames and then reads the source or the voice list. Voices are worked out when asked
// for, so a changed volume or distance shows without another frame. Clips from clipOf run at 1000
// frames a second, so a voice's frame number is its time in milliseconds. The listener's volumes
// and the time scale do not belong to the scene, which is why state is reset before each test.
class AudioSourceTest : public ::testing::Test {
  protected:
    void SetUp() override { resetProcessState(); }

    // The component comes to life before its clip is set, so play-on-awake finds nothing to play
    // and tests call play() themselves. The scene's object owns the source; the reference is good
    // while that object lives.
    AudioSource& source(ClipRef clip, bool loop = false) {
        AudioSource& s = scene.createObject("car").addComponent<AudioSource>();
        s.clip = std::move(clip);
        s.loop = loop;
        return s;
    }
    // Frames until the source stops playing, up to `limit`.
    int framesUntilSilent(AudioSource& s, int limit = 1000) {
        for (int n = 1; n <= limit; ++n) {
            // The step comes before the check, so a result of 1 means the source fell silent
            // during the first frame.
            stepFrame(scene);
            if (!s.isPlaying()) return n;
        }
        // Still playing after `limit` frames; -1 cannot be mistaken for a frame count.
        return -1;
    }

    Scene scene;
};

TEST_F(AudioSourceTest, PlayingEndsWithTheClipAndPitchScalesTheEnd) {
    struct Case {
        float pitch;
        int frames;  // of 1/60 s until a 0.5 s clip has ended
    };
    // The clip's 0.5 s is 30 frames at pitch 1; dividing by the pitch gives 15 frames at 2 and 60
    // at 0.5.
    for (Case c : {Case{1, 30}, Case{2, 15}, Case{0.5f, 60}}) {
        AudioSource& s = source(clipOf(0.5));
        s.pitch = c.pitch;
        s.play();
        ASSERT_TRUE(s.isPlaying());
        EXPECT_EQ(framesUntilSilent(s), c.frames) << "pitch " << c.pitch;
        // A source that has ended reads time 0, not the clip's length.
        EXPECT_FLOAT_EQ(s.time(), 0);
    }
}

TEST_F(AudioSourceTest, APitchChangeWhilePlayingMovesTheEnd) {
    AudioSource& s = source(clipOf(0.5));
    s.play();
    stepFrames(scene, 15);  // 0.25 s played at pitch 1
    EXPECT_NEAR(s.time(), 0.25, 1e-4);
    s.pitch = 2;  // the other 0.25 s takes 0.125 s, 7.5 frames
    // Half a frame cannot be stepped, so 7.5 frames means the end is seen in the eighth.
    EXPECT_EQ(framesUntilSilent(s), 8);
}

TEST_F(AudioSourceTest, ALoopNeverEndsAndWrapsItsTime) {
    AudioSource& s = source(clipOf(0.5), true);
    s.pitch = 2;
    s.play();
    stepFrames(scene, 600);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_GE(s.time(), 0);
    EXPECT_LT(s.time(), 0.5);
    EXPECT_NEAR(s.time(), 0.0, 1e-3);  // 10 s at pitch 2 is 40 whole loops
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginning) {
    AudioSource& s = source(clipOf(0.5));
    s.play();
    stepFrames(scene, 20);
    s.play();
    EXPECT_FLOAT_EQ(s.time(), 0);
    // Restarted every frame, the clip never gets past one frame's length.
    for (int i = 0; i < 60; ++i) {
        stepFrame(scene);
        EXPECT_LE(s.time(), 1.0f / 60 + 1e-5f);
        s.play();
    }
    // Sixty frames are 1 s, twice the clip's length, so only the restarts keep it playing.
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, AOneShotPlaysOnTopOfALoopWithoutDisturbingIt) {
    AudioSource& s = source(clipOf(1.0, "engine"), true);
    s.volume = 0.8f;
    s.play();
    stepFrames(scene, 6);
    const ClipRef hit = clipOf(0.2, "hit");
    s.playOneShot(hit, 0.5f);

    // The source's own clip comes first in the list and its one-shots follow.
    std::vector<Voice> v = audio().voices();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].clip, s.playingClip().get());
    EXPECT_TRUE(v[0].loop);
    EXPECT_NEAR(v[0].frame, 100, 0.5);  // 0.1 s into a 1000 Hz clip
    EXPECT_FLOAT_EQ(v[0].gain, 0.8f);
    EXPECT_EQ(v[1].clip, hit.get());
    EXPECT_FALSE(v[1].loop);
    EXPECT_DOUBLE_EQ(v[1].frame, 0);
    // A one-shot's gain is its own volume times the source's: 0.5 × 0.8 = 0.4.
    EXPECT_FLOAT_EQ(v[1].gain, 0.4f);

    // 11 frames are about 0.183 s, just short of the hit's 0.2 s.
    stepFrames(scene, 11);
    EXPECT_EQ(s.oneShotCount(), 1u);
    stepFrame(scene);  // 12 frames: the 0.2 s hit is over
    EXPECT_EQ(s.oneShotCount(), 0u);
    EXPECT_TRUE(s.isPlaying());
    // 6 + 11 + 1 frames since play(), with no pause or restart from the one-shot.
    EXPECT_NEAR(s.time(), 18.0 / 60, 1e-4);  // the loop went on underneath
    EXPECT_EQ(audio().voices().size(), 1u);
}

TEST_F(AudioSourceTest, OneShotsFollowThePitchAndDoNotCountAsPlaying) {
    // One-shots bring their own clip, so the source needs none.
    AudioSource& s = source(nullptr);
    s.pitch = 2;
    s.playOneShot(clipOf(0.2));
    s.playOneShot(clipOf(0.5));
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.oneShotCount(), 2u);
    stepFrames(scene, 6);  // 0.1 s at pitch 2 ends the 0.2 s clip
    EXPECT_EQ(s.oneShotCount(), 1u);
    // stop() also ends the one-shot that still had time left.
    s.stop();
    EXPECT_EQ(s.oneShotCount(), 0u);
}

TEST_F(AudioSourceTest, ADelayedStartWaitsRealTimeEvenWhenTheGameIsPaused) {
    AudioSource& s = source(clipOf(1.0), true);
    time().timeScale = 0;
    s.playDelayed(2);
    s.playOneShot(clipOf(0.5));
    // The delay of 2 s is 120 frames, so after 119 the source is still waiting. The 0.5 s one-shot
    // ended around frame 30, and a waiting source adds no voice, so the list is empty.
    stepFrames(scene, 119);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isWaitingToPlay());
    EXPECT_TRUE(audio().voices().size() == 0u) << "the one-shot played out in real time";
    stepFrame(scene);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FALSE(s.isWaitingToPlay());
    // The start falls within the frame just stepped, so less than one frame can have been played.
    EXPECT_LT(s.time(), 1.0f / 60);
    stepFrames(scene, 30);
    EXPECT_NEAR(s.time(), 0.5, 1e-3);
}

TEST_F(AudioSourceTest, StopCancelsADelayedStart) {
    AudioSource& s = source(clipOf(1.0));
    s.playDelayed(0.5f);
    s.stop();
    // One second, well past the 0.5 s at which the cancelled start was due.
    stepFrames(scene, 60);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, EnablingPlaysAndDisablingSilences) {
    // The footsteps: a looping source switched on while the character moves.
    AudioSource& s = source(clipOf(0.8), true);
    EXPECT_FALSE(s.isPlaying()) << "no clip yet when it came to life";
    s.setEnabled(false);
    s.play();
    // A one-shot asked for while disabled is dropped, not kept for later.
    s.playOneShot(clipOf(0.5));
    EXPECT_FALSE(s.isPlaying()) << "a disabled source plays nothing";
    EXPECT_EQ(s.oneShotCount(), 0u);

    s.setEnabled(true);  // playOnAwake
    EXPECT_TRUE(s.isPlaying());
    s.playOneShot(clipOf(0.5));
    stepFrames(scene, 10);
    s.setEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.oneShotCount(), 0u);
    EXPECT_TRUE(audio().voices().empty());
    s.setEnabled(true);
    // Enabling starts the clip from the beginning instead of going on from the ten frames played
    // before.
    EXPECT_FLOAT_EQ(s.time(), 0);

    s.playOnAwake = false;
    // Switching the object off and on acts on the source as disabling and enabling do. With
    // playOnAwake off, the source that was playing stops and does not start again.
    s.object().setActive(false);
    s.object().setActive(true);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, AMissingOrEmptyClipNeverPlays) {
    // loadClip gives a silent clip here, not null. Looping is on because a loop does not end by
    // itself: a clip of length 0 has to be refused at the start.
    AudioSource& s = source(loadClip("no_such_clip"), true);
    s.play();
    EXPECT_FALSE(s.isPlaying());
    s.clip = nullptr;
    s.play();
    s.playOneShot(nullptr);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(audio().voices().empty());
}

TEST_F(AudioSourceTest, TheListenerVolumeScalesEveryVoiceButStopsNothing) {
    AudioSource& s = source(clipOf(1.0), true);
    s.volume = 0.5f;
    s.play();
    audio().setVolume(0);
    stepFrames(scene, 30);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.5, 1e-3);
    // A silent voice stays in the list with gain 0, so its place in the clip keeps moving and the
    // sound comes back where it should be.
    ASSERT_EQ(audio().voices().size(), 1u);
    EXPECT_FLOAT_EQ(audio().voices()[0].gain, 0);
    audio().setVolume(0.5f);
    // Source volume 0.5 times listener volume 0.5.
    EXPECT_FLOAT_EQ(audio().voices()[0].gain, 0.25f);
    // Volumes outside 0 to 1 are clamped to the nearer end.
    audio().setVolume(3);
    EXPECT_FLOAT_EQ(audio().volume(), 1);
    audio().setVolume(-1);
    EXPECT_FLOAT_EQ(audio().volume(), 0);

    resetProcessState();
    EXPECT_FLOAT_EQ(audio().volume(), 1);
}

TEST_F(AudioSourceTest, MusicAndEffectsHaveVolumesOfTheirOwn) {
    AudioSource& effect = source(clipOf(1.0), true);
    AudioSource& music = source(clipOf(1.0), true);
    music.music = true;
    effect.play();
    music.play();
    // Gains in source order, effect first and music second. at() throws if a voice is missing, so
    // a short list fails the test instead of being read past its end.
    auto gains = [] {
        const auto v = audio().voices();
        return std::make_pair(v.at(0).gain, v.at(1).gain);
    };
    audio().setMusicVolume(0);
    EXPECT_EQ(gains(), std::make_pair(1.0f, 0.0f));
    audio().setEffectsVolume(0);
    audio().setMusicVolume(1);
    EXPECT_EQ(gains(), std::make_pair(0.0f, 1.0f));
    // The dialogs' volume comes on top of either.
    audio().setVolume(0.5f);
    // The music's 1 × 0.5 is halved, while the effect stays at 0 whatever the overall volume is.
    EXPECT_EQ(gains(), std::make_pair(0.0f, 0.5f));
    EXPECT_TRUE(effect.isPlaying());

    resetProcessState();
    EXPECT_FLOAT_EQ(audio().musicVolume(), 1);
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 1);
}

TEST_F(AudioSourceTest, LinearRolloffFollowsTheDistanceToTheListener) {
    AudioSource& s = source(clipOf(1.0), true);
    s.rolloff = Rolloff::Linear;
    s.minDistance = 2;
    s.maxDistance = 12;
    s.play();
    EXPECT_FLOAT_EQ(s.distanceGain(std::nullopt), 1) << "no listener, no roll-off";

    Object& camera = scene.createObject("camera");
    camera.addComponent<ListenerPoint>();
    struct Case {
        float distance;
        float gain;
    };
    // Between the two distances the gain is (12 - d) / (12 - 2): 7 m gives 0.5 and 9.5 m gives
    // 0.25. Up to 2 m it is 1, from 12 m on it is 0. The source sits at the origin, so the
    // camera's z is the distance.
    for (Case c :
         {Case{0, 1}, Case{2, 1}, Case{7, 0.5f}, Case{9.5f, 0.25f}, Case{12, 0}, Case{40, 0}}) {
        camera.transform().setPosition({0, 0, c.distance});
        // Out of range the voice remains in the list with gain 0.
        ASSERT_EQ(audio().voices().size(), 1u);
        EXPECT_NEAR(audio().voices()[0].gain, c.gain, 1e-5) << "at " << c.distance << " m";
    }
    s.rolloff = Rolloff::None;
    EXPECT_FLOAT_EQ(audio().voices()[0].gain, 1);
    s.rolloff = Rolloff::Linear;
    camera.setActive(false);  // the ear is gone: no roll-off
    EXPECT_FALSE(audio().position().has_value());
    EXPECT_FLOAT_EQ(audio().voices()[0].gain, 1);
}

TEST_F(AudioSourceTest, FillVoicesStopsAtTheBufferCapacity) {
    AudioSource& a = source(clipOf(1.0), true);
    a.play();
    a.playOneShot(clipOf(0.5));
    AudioSource& b = source(clipOf(1.0), true);
    b.play();
    Voice buffer[2];
    // Three voices are there but the buffer holds two; the count returned is what was written.
    EXPECT_EQ(audio().fillVoices(buffer, 2), 2u);
    EXPECT_EQ(audio().voices().size(), 3u);
}

TEST_F(AudioSourceTest, SourcesLeaveTheVoiceListWithTheirScene) {
    {
        Scene other;
        AudioSource& s = other.createObject("radio").addComponent<AudioSource>();
        s.clip = clipOf(1.0);
        s.play();
        // The list of live sources outlasts the scene, so a source has to leave it when its scene
        // is destroyed at the end of this block, or the list would point at a dead object.
        EXPECT_EQ(audio().liveSources().size(), 1u);
    }
    EXPECT_TRUE(audio().liveSources().empty());
    Object& o = scene.createObject("doomed");
    o.addComponent<AudioSource>();
    scene.destroy(o);
    scene.endFrame();
    EXPECT_TRUE(audio().liveSources().empty());
}

TEST_F(AudioSourceTest, SceneDataSetsTheFieldsByName) {
    const ComponentType* t = Registry::instance().find("AudioSource");
    ASSERT_NE(t, nullptr);
    auto made = t->create();
    auto& s = static_cast<AudioSource&>(*made);
    FieldContext ctx;
    std::string err;
    // False means either that there is no such field or that the value was refused; in the second
    // case `err` holds the reason.
    auto set = [&](const char* field, const Json& v) {
        const FieldBinding* f = t->field(field);
        return f && f->set(s, v, ctx, err);
    };
    EXPECT_TRUE(set("rolloff", "linear"));
    EXPECT_EQ(s.rolloff, Rolloff::Linear);
    EXPECT_FALSE(set("rolloff", "logarithmic"));
    // The message for an unknown word names the accepted ones.
    EXPECT_NE(err.find("\"linear\""), std::string::npos) << err;
    // Null is a valid value meaning no clip, while a number is refused.
    EXPECT_TRUE(set("clip", nullptr));
    EXPECT_EQ(s.clip, nullptr);
    EXPECT_FALSE(set("clip", 3));
    EXPECT_TRUE(set("pitch", 1.5));
    EXPECT_FLOAT_EQ(s.pitch, 1.5f);
    for (const char* f : {"volume", "loop", "playOnAwake", "minDistance", "maxDistance"})
        EXPECT_NE(t->field(f), nullptr) << f;
    EXPECT_NE(t->method("play"), nullptr);
    EXPECT_NE(Registry::instance().find("AudioListener"), nullptr);
}

}  // namespace
