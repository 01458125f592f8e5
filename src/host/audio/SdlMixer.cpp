// The SDL audio device: float stereo at the device's rate, mixed on SDL's audio thread.
#include "host/audio/SdlMixer.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "host/core/Log.h"

namespace host {

namespace {

// ALSA prints its own complaints on stderr on machines without a sound card; the one log line
// below says the same, so they are held back while the device opens.
class QuietStderr {
  public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        std::FILE* null = std::fopen("/dev/null", "w");
        if (saved_ >= 0 && null) dup2(fileno(null), STDERR_FILENO);
        if (null) std::fclose(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

}  // namespace

SdlMixer::~SdlMixer() {
    close();
}

bool SdlMixer::open() {
    if (device_) return true;
    std::string failure;
    {
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
        } else {
            ownsSubsystem_ = true;
            SDL_AudioSpec want{}, have{};
            want.freq = 48000;
            want.format = AUDIO_F32SYS;
            want.channels = 2;
            want.samples = 512;
            want.callback = &SdlMixer::callback;
            want.userdata = this;
            device_ = SDL_OpenAudioDevice(
                nullptr, 0, &want, &have,
                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
            if (device_)
                mixer_.setFormat(have.freq, have.channels);
            else
                failure = SDL_GetError();
        }
    }
    if (!device_) {
        hostLog("audio", "no sound device (" + failure + "); playing silent");
        close();
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlMixer::close() {
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
}

// The snapshot is taken outside the lock; only the copy into the mixer holds the audio thread.
void SdlMixer::submit(const AudioListener& listener) {
    if (!device_) return;
    std::size_t n = listener.fillVoices(staging_.data(), staging_.size());
    SDL_LockAudioDevice(device_);
    mixer_.submit(staging_.data(), n);
    SDL_UnlockAudioDevice(device_);
}

void SdlMixer::callback(void* self, std::uint8_t* stream, int bytes) {
    auto& m = static_cast<SdlMixer*>(self)->mixer_;
    const std::size_t frameBytes = sizeof(float) * static_cast<std::size_t>(m.channels());
    m.mix(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / frameBytes);
}

}  // namespace host
