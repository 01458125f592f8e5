// Clips by name from the resources: loading once, missing and unreadable files, the clip
// field of scene data, and the game's own generated clips.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "AudioTestSupport.h"
#include "WavBytes.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/core/Registry.h"

using namespace host;
using namespace audio_test;

namespace {

// Writes sound files into a temporary resource folder, loads them by name with loadClip and checks
// the clip, its identity and the log lines left behind. The folder member is built before SetUp
// runs, so the resource root already points at it when process state is reset. Loads are compared
// as ClipRef values, so a match means the very same clip object and not just equal samples. The
// last test uses no folder of its own and loads the game's clips.
class AudioClipTest : public ::testing::Test {
  protected:
    void SetUp() override { resetProcessState(); }

    void write(const std::string& name, const Bytes& bytes, const std::string& extension = ".wav") {
        // The stream closes when this method returns, so the bytes are on disk before a test calls
        // loadClip.
        std::ofstream f(folder.clipPath(name, extension), std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    }

    ResourceFolder folder;
};

TEST_F(AudioClipTest, LoadsAClipOnceByName) {
    WavSpec s;
    s.rate = 8000;
    // 4000 mono samples at 8000 Hz last 0.5 s.
    s.samples.assign(4000, 100);
    write("horn", wav(s));
    ClipRef horn = loadClip("horn");
    ASSERT_NE(horn, nullptr);
    EXPECT_EQ(horn->name, "horn");
    EXPECT_DOUBLE_EQ(horn->length(), 0.5);
    EXPECT_EQ(loadClip("horn"), horn);
    EXPECT_EQ(loadClip("horn.wav"), horn);
    // An empty name gives null, while a name without a file gives a silent clip.
    EXPECT_EQ(loadClip(""), nullptr);
}

TEST_F(AudioClipTest, AMissingClipIsReportedOnceAndIsSilent) {
    ClipRef a = loadClip("ghost");
    ClipRef b = loadClip("ghost");
    ASSERT_NE(a, nullptr);
    // The silent clip is kept under its name like a loaded one, so the second request does not
    // search and report again.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->name, "ghost");
    EXPECT_DOUBLE_EQ(a->length(), 0);
    EXPECT_EQ(logLinesContaining("audio: no clip 'ghost'"), 1);
}

TEST_F(AudioClipTest, AnUnreadableFileIsReportedWithItsPathAndReason) {
    Bytes broken = wav();
    // The tag now reads XIFF, so the file is there but its signature is unknown.
    broken[0] = 'X';
    write("broken", broken);
    ClipRef clip = loadClip("broken");
    ASSERT_NE(clip, nullptr);
    EXPECT_DOUBLE_EQ(clip->length(), 0);
    loadClip("broken");
    EXPECT_EQ(logLinesContaining(folder.clipPath("broken").string() + ": neither a WAV"), 1);
}

// Long sounds and music come as Ogg Vorbis, named by the clip name as WAV clips are; where
// both files are there the Ogg file is taken.
TEST_F(AudioClipTest, AnOggFileIsAClipOfTheSameName) {
    std::ifstream in(std::string(HAULAGE_TEST_FIXTURES) + "/audio/tone_stereo.ogg",
                     std::ios::binary);
    const Bytes ogg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(ogg.empty());
    write("tune", ogg, ".ogg");
    // A six-sample mono WAV under the same name: two channels and a quarter second below can only
    // come from the Ogg file.
    write("tune", wav());
    ClipRef tune = loadClip("tune");
    ASSERT_NE(tune, nullptr);
    EXPECT_EQ(tune->name, "tune");
    EXPECT_EQ(tune->channels, 2);
    EXPECT_NEAR(tune->length(), 0.25, 0.001);
    EXPECT_EQ(loadClip("tune.ogg"), tune);
    // The extension in the name does not choose the file; even tune.wav gives the Ogg clip.
    EXPECT_EQ(loadClip("tune.wav"), tune);

    Bytes broken = ogg;
    broken.resize(100);
    write("cut", broken, ".ogg");
    EXPECT_DOUBLE_EQ(loadClip("cut")->length(), 0);
    EXPECT_EQ(logLinesContaining(folder.clipPath("cut", ".ogg").string() + ": "), 1);
    EXPECT_EQ(logLinesContaining("audio/ghost.ogg"), 0);
    loadClip("ghost");
    EXPECT_EQ(logLinesContaining("no clip 'ghost' (audio/ghost.ogg or .wav"), 1);
}

TEST_F(AudioClipTest, SceneDataNamesAClipAndWritesTheNameBack) {
    write("click", wav());
    const ComponentType* t = Registry::instance().find("AudioSource");
    ASSERT_NE(t, nullptr);
    const FieldBinding* f = t->field("clip");
    ASSERT_NE(f, nullptr);
    auto made = t->create();
    FieldContext ctx;
    std::string err;
    ASSERT_TRUE(f->set(*made, "click", ctx, err)) << err;
    // Identity holds because the field setter and loadClip share the clip loaded for that name.
    EXPECT_EQ(static_cast<AudioSource&>(*made).clip, loadClip("click"));
    EXPECT_EQ(f->get(*made), Json("click"));
    EXPECT_EQ(f->kind, "audio clip name");
}

// The clips the build generates (or copies from the authored ones).
TEST(AudioGameClips, EveryGameClipLoadsAndTheLoopsAreSeamless) {
    resetProcessState();
    for (const char* name : {"engine", "click", "typing", "horn", "hit", "footsteps", "screech",
                             "music_menu", "music_level"}) {
        ClipRef c = loadClip(name);
        ASSERT_NE(c, nullptr);
        // A missing clip is not null but has length 0, so this check is the one that catches it.
        EXPECT_GT(c->length(), 0.01) << name << " did not load; was gen_audio run?";
    }
    EXPECT_EQ(logLinesContaining("audio:"), 0);
    for (const char* name : {"engine", "footsteps", "screech", "music_menu", "music_level"}) {
        const auto& s = loadClip(name)->samples;
        ASSERT_GT(s.size(), 2u);
        // The largest jump between neighbouring samples sets the limit for the jump from the last
        // sample to the first. With a widest step of 900, a loop that ends at 500 and begins at 0
        // passes. The subtraction is done in int, so even 32767 to -32768 does not overflow.
        int widest = 0;
        for (std::size_t i = 0; i + 1 < s.size(); ++i)
            widest = std::max(widest, std::abs(s[i + 1] - s[i]));
        // Going round the loop is a step like any other inside it.
        EXPECT_LE(std::abs(s.front() - s.back()), widest) << name;
    }
}

}  // namespace
