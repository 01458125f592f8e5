// The sound device: SDL's dummy driver stands in for a sound card; without any device the game
// logs one line and goes on silent.
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/audio/AudioSource.h"
#include "host/audio/SdlMixer.h"
#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"

using namespace host;

namespace {

class SdlMixerTest : public ::testing::Test {
  protected:
    void SetUp() override { resetProcessState(); }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }

    int audioLines() const {
        int n = 0;
        for (const auto& l : Log::instance().sinceSceneStart()) n += l.rfind("audio: ", 0) == 0;
        return n;
    }
};

TEST_F(SdlMixerTest, OpensADeviceAndTakesTheListenersVoices) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlMixer mixer;
    ASSERT_TRUE(mixer.open());
    EXPECT_TRUE(mixer.isOpen());
    EXPECT_GT(mixer.sampleRate(), 0);
    EXPECT_EQ(audioLines(), 0);

    Scene scene;
    auto& src = scene.createObject("engine").addComponent<AudioSource>();
    src.clip = makeClip("hum", 8000, 1, std::vector<std::int16_t>(8000, 1000));
    src.loop = true;
    src.play();
    mixer.submit(audio());
    mixer.close();
    EXPECT_FALSE(mixer.isOpen());
}

TEST_F(SdlMixerTest, NoDeviceIsOneLogLineThenSilence) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlMixer mixer;
    EXPECT_FALSE(mixer.open());
    EXPECT_FALSE(mixer.isOpen());
    EXPECT_EQ(audioLines(), 1);
    mixer.submit(audio());  // a silent back end takes the frame's voices and does nothing
    EXPECT_EQ(audioLines(), 1);
}

}  // namespace
