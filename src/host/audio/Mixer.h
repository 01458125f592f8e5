// The game's own software mixer: plays the listener's voices (gain, pitch as playback rate,
// loop) into interleaved float frames. It follows the play positions the audio model reports
// once a frame and keeps its own finer clock only while the two agree. No allocation after
// construction, so the audio thread can call mix().
#pragma once

#include <array>
#include <cstddef>

#include "host/audio/AudioListener.h"

namespace host {

class Mixer {
  public:
    static constexpr std::size_t kMaxVoices = 64;
    // How far (in seconds of the clip) the mixer's play head may stray from the model's
    // before it jumps to the model's position.
    static constexpr double kResyncSeconds = 0.1;
    // Output frames over which a gain change (and a voice's end) is spread.
    static constexpr int kRampFrames = 256;

    explicit Mixer(int sampleRate = 48000, int channels = 2);
    void setFormat(int sampleRate, int channels);
    int sampleRate() const { return rate_; }
    int channels() const { return channels_; }

    // This frame's voices. A voice that matches one already sounding (same clip and loop,
    // play head close to the model's) goes on from where the mixer is; one the model moved
    // (far off, or a clip that went back: played again) jumps to the model's position; new
    // ones start there; voices no longer listed fade out.
    void submit(const Voice* voices, std::size_t count);
    // Writes `frames` interleaved frames (overwriting `out`), clamped to [-1, 1].
    void mix(float* out, std::size_t frames);
    // Voices still sounding, fading ones included.
    std::size_t activeVoices() const { return count_; }

  private:
    struct Slot {
        const AudioClip* clip = nullptr;
        double frame = 0;
        double reported = 0;  // the model's position at the last submit
        float gain = 0, target = 0, step = 0;
        int rampLeft = 0;
        float pitch = 1;
        bool loop = false;
        bool listed = false;  // in the last submit; a slot not listed fades out and goes
        bool claimed = false;
        // Played to its end ahead of the model, which may list it a little longer: kept,
        // silent, so that the model's last frames do not start it again.
        bool ended = false;
    };
    void rampTo(Slot& s, float gain);
    static void place(Slot& s, double frame);
    // True when the slot is still sounding afterwards.
    bool mixSlot(Slot& s, float* out, std::size_t frames);
    Slot* match(const Voice& v);
    void compact();

    std::array<Slot, kMaxVoices> slots_{};
    std::size_t count_ = 0;
    int rate_ = 48000;
    int channels_ = 2;
};

}  // namespace host
