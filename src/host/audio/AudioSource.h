// A sound emitter on a scene object: its clip, volume, pitch, loop and distance roll-off, the
// clip it is playing, and one-shots played on top. Headless: state only, no device.
//
// Audio runs on real time: a time scale of 0 (pause, result dialogs) does not hold sounds,
// delays or one-shots; the dialogs silence the game through the listener volume instead.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "host/audio/AudioClip.h"
#include "host/core/Component.h"
#include "host/core/FieldCodec.h"
#include "host/core/Math.h"

namespace host {

template <class T>
class Binder;
struct Voice;

enum class Rolloff { None, Linear };

template <>
struct FieldCodec<Rolloff> : PlainCodec<Rolloff> {
    static std::string kind() { return "roll-off \"none\" or \"linear\""; }
    static bool read(Rolloff& out, const Json& v, FieldContext&, std::string& err);
    static void write(Rolloff r, Json& out);
};

class AudioSource : public Component {
  public:
    ClipRef clip;      // what play() plays; a change takes effect at the next play()
    float volume = 1;  // 0..1
    float pitch = 1;   // playback rate: 2 plays twice as fast and ends in half the time
    bool loop = false;
    bool playOnAwake = true;  // play whenever the source comes to life (scene start, enable)
    bool music = false;       // heard at the listener's music volume, else at its effects volume
    // Linear roll-off: full volume up to minDistance from the listener, silent from
    // maxDistance on. Without a listener position there is no roll-off.
    Rolloff rolloff = Rolloff::None;
    float minDistance = 1;
    float maxDistance = 500;

    static void bind(Binder<AudioSource>& b);

    // While set, every start of a clip or one-shot writes a log line
    // ("audio: car1/engine sound plays engine"), so tests can see what sounded.
    static bool logStarts;

    // Starts `clip` from the beginning, also when it is already playing. A source that is
    // disabled or on an inactive object plays nothing.
    void play();
    // Starts `clip` after `seconds` of real time; until then isPlaying() is false.
    void playDelayed(float seconds);
    // Plays `once` to its end on top of whatever this source plays, at volume × volumeScale
    // and the source's pitch. stop() and disabling end it.
    void playOneShot(const ClipRef& once, float volumeScale = 1);
    // Ends the clip, any one-shots and a pending delayed start.
    void stop();

    // The clip started by play() is sounding (not waiting for its delay, not at its end).
    bool isPlaying() const { return playing_; }
    bool isWaitingToPlay() const { return waiting_; }
    // Seconds into the playing clip (0 when nothing plays).
    float time() const { return static_cast<float>(position_); }
    void setTime(float seconds);
    const ClipRef& playingClip() const { return current_; }
    std::size_t oneShotCount() const { return oneShots_.size(); }

    // Real seconds pass for this source (its scene's audio system calls it once a frame).
    void advance(double seconds);
    // Gain from the distance to a listener at `ear` (1 when there is no ear or no roll-off).
    float distanceGain(std::optional<Vector3> ear) const;
    // Appends this source's sounding voices to out[n..capacity) without allocating.
    void collectVoices(Voice* out, std::size_t capacity, std::size_t& n, float listenerVolume,
                       std::optional<Vector3> ear) const;

  protected:
    void onActivated() override;
    void onDeactivated() override;
    void onDetached() override;

  private:
    struct OneShot {
        ClipRef clip;
        double position = 0;  // seconds into the clip
        float volumeScale = 1;
    };
    void start();
    double rate() const { return pitch > 0 ? pitch : 0.0; }

    ClipRef current_;
    double position_ = 0;
    double delayLeft_ = 0;
    bool playing_ = false;
    bool waiting_ = false;
    std::vector<OneShot> oneShots_;
};

}  // namespace host
