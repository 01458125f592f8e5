// The game's mixer: gain, pitch as playback rate, loops, one-shots summed on top, silence at
// listener volume 0, gain ramps, and how it follows the play positions the audio model reports.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/audio/Mixer.h"
#include "host/core/Registry.h"

using namespace host;

namespace {

// Builds clips whose samples reveal where they were read, hands voices to a Mixer with submit,
// renders interleaved floats with mix and compares single frames with worked-out values. Submit
// delivers the positions and gains the model reports, while mix moves the mixer's own clock on, so
// each result depends on how many frames were mixed between two submits. Output runs at 1000
// frames per second, the default clip rate, so at pitch 1 one output frame is one clip frame.
// Multiplying by kUnit turns a 16-bit sample into the expected float: 16384 becomes 0.5.
constexpr float kUnit = 1.0f / 32768.0f;

// A mono clip whose sample i is i × scale: what the mixer plays shows where it reads.
ClipRef ramp(int frames, int rate = 1000, int scale = 1) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(frames));
    // The last value, (frames - 1) × scale, has to fit 16 bits or the ramp no longer tells
    // positions apart; 1000 frames at scale 10 end at 9990.
    for (int i = 0; i < frames; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i * scale);
    return makeClip("ramp", rate, 1, std::move(s));
}

ClipRef constant(std::int16_t value, int frames = 4000, int channels = 1) {
    return makeClip("constant", 1000, channels,
                    std::vector<std::int16_t>(static_cast<std::size_t>(frames * channels), value));
}

Voice voice(const ClipRef& c, double frame = 0, float gain = 1, float pitch = 1,
            bool loop = false) {
    // Only the raw pointer goes into the Voice, so the caller keeps the ClipRef in a local while
    // the voice is in use.
    return Voice{c.get(), frame, gain, pitch, loop};
}

class MixerTest : public ::testing::Test {
  protected:
    void SetUp() override { resetProcessState(); }

    // Mixes `frames` stereo frames; returns the left channel.
    std::vector<float> left(std::size_t frames) {
        // The filler 99 lies outside the output range, so a sample that mix left unwritten would
        // fail the checks, even those for silence.
        out.assign(frames * 2, 99.0f);
        mixer.mix(out.data(), frames);
        std::vector<float> l(frames);
        for (std::size_t f = 0; f < frames; ++f) l[f] = out[2 * f];
        return l;
    }

    Mixer mixer{1000, 2};
    std::vector<float> out;
};

TEST_F(MixerTest, GainAndPlaybackRateScaleAndStepThroughTheClip) {
    struct Case {
        const char* name;
        int clipRate;
        float gain, pitch;
        double expectedStep;  // clip frames per output frame
    };
    const Case cases[] = {
        {"plain", 1000, 1.0f, 1.0f, 1.0},
        {"half gain", 1000, 0.5f, 1.0f, 1.0},
        {"pitch 2", 1000, 1.0f, 2.0f, 2.0},
        {"pitch 0.5 interpolates", 1000, 1.0f, 0.5f, 0.5},
        {"clip at twice the output rate", 2000, 1.0f, 1.0f, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mixer m(1000, 2);
        ClipRef clip = ramp(1000, c.clipRate, 10);
        Voice v = voice(clip, 0, c.gain, c.pitch);
        m.submit(&v, 1);
        std::vector<float> buf(2 * 50);
        m.mix(buf.data(), 50);
        for (int f = 0; f < 50; ++f) {
            // Linear interpolation is exact on a ramp, so fractional positions need no special
            // case: at pitch 0.5, frame 3 reads position 1.5, which is 15 units, halfway between
            // 10 and 20.
            const float expected = static_cast<float>(f * c.expectedStep * 10) * c.gain * kUnit;
            ASSERT_NEAR(buf[2 * f], expected, 1e-6) << "frame " << f;
            ASSERT_FLOAT_EQ(buf[2 * f + 1], buf[2 * f]) << "a mono clip plays on both sides";
        }
    }
}

TEST_F(MixerTest, StereoClipKeepsItsSidesAndMonoOutputAveragesThem) {
    ClipRef clip = makeClip("lr", 1000, 2, {1000, -3000, 1000, -3000, 1000, -3000, 1000, -3000});
    Voice v = voice(clip);
    mixer.submit(&v, 1);
    out.assign(4, 0);
    mixer.mix(out.data(), 2);
    EXPECT_NEAR(out[0], 1000 * kUnit, 1e-7);
    EXPECT_NEAR(out[1], -3000 * kUnit, 1e-7);

    Mixer mono(1000, 1);
    mono.submit(&v, 1);
    float one[2];
    mono.mix(one, 2);
    // (1000 - 3000) / 2 = -1000; mono output holds one float per frame.
    EXPECT_NEAR(one[0], -1000 * kUnit, 1e-7);
}

TEST_F(MixerTest, NonLoopingVoiceStopsAtItsEndAndIsNotRestartedByTheLaggingModel) {
    ClipRef clip = ramp(10, 1000, 100);
    Voice v = voice(clip);
    mixer.submit(&v, 1);
    std::vector<float> l = left(20);
    EXPECT_NEAR(l[9], 900 * kUnit, 1e-6);
    for (int f = 10; f < 20; ++f) EXPECT_EQ(l[f], 0.0f) << "frame " << f;

    // The model still lists the voice a little before its end: it stays finished.
    v.frame = 8;
    // Frame 8 is just short of the end at 10, so it counts as lag; the report of frame 0 below
    // counts as a new start.
    mixer.submit(&v, 1);
    for (float x : left(10)) EXPECT_EQ(x, 0.0f);
    // The source played it again from the start.
    v.frame = 0;
    mixer.submit(&v, 1);
    EXPECT_NEAR(left(3)[2], 200 * kUnit, 1e-6);

    mixer.submit(nullptr, 0);
    // A voice dropped from the list may still be fading, so a whole ramp has to be mixed before
    // its slot is expected to be free.
    left(Mixer::kRampFrames + 20);
    EXPECT_EQ(mixer.activeVoices(), 0u);
}

TEST_F(MixerTest, LoopingVoiceWrapsAndInterpolatesAcrossTheSeam) {
    ClipRef clip = ramp(10, 1000, 100);
    Voice v = voice(clip, 0, 1, 1, true);
    mixer.submit(&v, 1);
    std::vector<float> l = left(25);
    // Frame 12 wraps to 2 in the 10-frame clip, and frame 24 to 4.
    EXPECT_NEAR(l[12], 200 * kUnit, 1e-6);
    EXPECT_NEAR(l[24], 400 * kUnit, 1e-6);

    Mixer m(1000, 2);
    Voice seam = voice(clip, 9, 1, 0.5f, true);
    m.submit(&seam, 1);
    float buf[4];
    m.mix(buf, 2);
    // The second output frame reads position 9.5, between 900 and the wrapped-round 0.
    EXPECT_NEAR(buf[2], 450 * kUnit, 1e-6) << "halfway between the last sample and the first";
}

TEST_F(MixerTest, OneShotsAddOnTopAndTheSumIsClamped) {
    ClipRef engine = constant(8192), horn = constant(4096), loud = constant(16384);
    Voice both[] = {voice(engine, 0, 1, 1, true), voice(horn, 0, 0.5f)};
    mixer.submit(both, 2);
    EXPECT_NEAR(left(4)[3], (8192 + 2048) * kUnit, 1e-6);

    Mixer m(1000, 2);
    // Three times 0.5 would be 1.5, so the output has to stop at 1.
    Voice three[] = {voice(loud), voice(loud), voice(loud)};
    m.submit(three, 3);
    float buf[4];
    m.mix(buf, 2);
    EXPECT_EQ(buf[0], 1.0f);
}

TEST_F(MixerTest, ListenerVolumeZeroSilencesAndGainChangesRamp) {
    ClipRef engine = constant(16384);
    Voice muted = voice(engine, 0, 0, 1, true);
    mixer.submit(&muted, 1);
    // A voice that starts at gain 0 is silent from its first frame, with no ramp down from full
    // gain.
    for (float x : left(100)) EXPECT_EQ(x, 0.0f);

    Mixer m(1000, 2);
    Voice v = voice(engine, 0, 1, 1, true);
    m.submit(&v, 1);
    std::vector<float> buf(2 * 10);
    m.mix(buf.data(), 10);
    EXPECT_NEAR(buf[18], 0.5f, 1e-6);
    // The dialog mutes the listener: the mixer slides down rather than clicking.
    v.gain = 0;
    // Matches the 10 frames already mixed, so the gain is the only thing that changes.
    v.frame = 10;
    m.submit(&v, 1);
    buf.assign(2 * (Mixer::kRampFrames + 50), 0);
    m.mix(buf.data(), Mixer::kRampFrames + 50);
    EXPECT_GT(buf[0], 0.45f);
    // The clip is constant, so the output traces the gain itself: it may never rise during the
    // ramp and has to be exactly 0 from frame kRampFrames on.
    for (int f = 1; f < Mixer::kRampFrames; ++f) ASSERT_LE(buf[2 * f], buf[2 * f - 2]);
    for (int f = Mixer::kRampFrames; f < Mixer::kRampFrames + 50; ++f) ASSERT_EQ(buf[2 * f], 0.0f);
    EXPECT_EQ(m.activeVoices(), 1u) << "still listed: keeps its place for when the volume returns";
}

TEST_F(MixerTest, FollowsTheModelsPlayPositionsAndKeepsItsOwnClockWhileTheyAgree) {
    struct Case {
        const char* name;
        std::size_t played;   // frames the mixer played since the last report
        double modelFrame;    // where the model says the voice is now
        double expectedNext;  // the clip frame the mixer plays next
    };
    // After the first mix the mixer's clock stands at `played`. Gaps of 0 and 30 frames leave it
    // alone; 1900 ahead or 250 behind makes it jump to the model's frame. The tolerance therefore
    // has to lie between 30 and 250 frames at this rate.
    const Case cases[] = {
        {"in step", 100, 100, 100},
        {"a little apart: its own smoother clock", 100, 130, 100},
        {"moved by the game (setTime, a restart)", 100, 2000, 2000},
        {"the audio thread ran ahead of a stalled game", 400, 150, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mixer m(1000, 2);
        ClipRef clip = ramp(20000, 1000, 1);
        Voice v = voice(clip);
        m.submit(&v, 1);
        std::vector<float> buf(2 * c.played);
        m.mix(buf.data(), c.played);
        v.frame = c.modelFrame;
        m.submit(&v, 1);
        float next[2];
        m.mix(next, 1);
        // At scale 1 the sample value is the clip frame number, so this one output frame shows
        // which clock won.
        EXPECT_NEAR(next[0], static_cast<float>(c.expectedNext) * kUnit, 1e-7);
    }
}

TEST_F(MixerTest, MoreVoicesThanSlotsPlayWhatFits) {
    ClipRef c = constant(1);
    std::vector<Voice> many(Mixer::kMaxVoices + 16, voice(c));
    mixer.submit(many.data(), many.size());
    // Identical voices each take a slot, and submit alone fills the slots before anything is
    // mixed.
    EXPECT_EQ(mixer.activeVoices(), Mixer::kMaxVoices);
    Voice none{};  // a voice without a clip is skipped
    mixer.submit(&none, 1);
    // The list now holds no playable voice, so the earlier ones fade out and free their slots,
    // unlike a listed voice at gain 0, which keeps its slot.
    left(Mixer::kRampFrames + 1);
    EXPECT_EQ(mixer.activeVoices(), 0u);
}

}  // namespace
