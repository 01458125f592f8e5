// The sound device of windowed runs: an SDL audio device fed by the game's Mixer. Once a
// frame the front end hands it the listener's voices; with no device (a server, CI) it logs
// one line and stays silent.
#pragma once

#include <array>
#include <cstdint>

#include "host/audio/AudioListener.h"
#include "host/audio/Mixer.h"

namespace host {

class SdlMixer {
  public:
    SdlMixer() = default;
    ~SdlMixer();
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    // Opens the default output device and starts it; false (after one "audio: ..." log line)
    // when there is none, and the game goes on silent.
    bool open();
    void close();
    bool isOpen() const { return device_ != 0; }
    int sampleRate() const { return mixer_.sampleRate(); }

    // Takes this frame's voices from `listener` (positions as the model advanced them).
    void submit(const AudioListener& listener);

  private:
    static void callback(void* self, std::uint8_t* stream, int bytes);

    Mixer mixer_;
    std::array<Voice, Mixer::kMaxVoices> staging_{};
    std::uint32_t device_ = 0;
    bool ownsSubsystem_ = false;
};

}  // namespace host
