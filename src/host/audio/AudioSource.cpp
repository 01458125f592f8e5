// Audio source playback state: the main clip, delayed starts and one-shots on real time.
#include "host/audio/AudioSource.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "host/audio/AudioListener.h"
#include "host/audio/AudioSystem.h"
#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/core/Registry.h"
#include "host/core/Time.h"
#include "host/core/Transform.h"

namespace host {

// Keeps what each source is playing as plain state and reports it as voices. play() and an expired
// delay both go through start(), which copies `clip` into current_; AudioSystem::simulate() then
// moves the positions through advance(), and the listener reads them through collectVoices().
// While playing_ is set, current_ is non-null and longer than 0, which both of those rely on
// without checking. Activation enters the source in the listener and the scene's system, and
// deactivation takes it out of both.
bool FieldCodec<Rolloff>::read(Rolloff& out, const Json& v, FieldContext&, std::string& err) {
    if (v == "none") return out = Rolloff::None, true;
    if (v == "linear") return out = Rolloff::Linear, true;
    return err = "expected \"none\" or \"linear\"", false;
}

void FieldCodec<Rolloff>::write(Rolloff r, Json& out) {
    out = r == Rolloff::Linear ? "linear" : "none";
}

namespace {
// Enough for rapid clicks and typing; beyond it the oldest one-shot gives way.
constexpr std::size_t kMaxOneShots = 16;
}  // namespace

void AudioSource::bind(Binder<AudioSource>& b) {
    b.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("music", &AudioSource::music)
        .field("rolloff", &AudioSource::rolloff)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .method("play", &AudioSource::play)
        .method("stop", &AudioSource::stop);
}

HOST_REGISTER_COMPONENT(AudioSource, "AudioSource");

bool AudioSource::logStarts = false;
HOST_PROCESS_STATE(AudioSource::logStarts = false);

namespace {
void logStart(const AudioSource& source, const ClipRef& clip, const char* how) {
    if (!AudioSource::logStarts || !clip) return;
    hostLog("audio", source.object().path() + " " + how + " " + clip->name);
}
}  // namespace

// Also cancels a pending delay. A null or zero-length clip leaves playing_ false, so starting one
// ends the main clip that was playing.
void AudioSource::start() {
    waiting_ = false;
    current_ = clip;
    position_ = 0;
    playing_ = current_ && current_->length() > 0;
    if (playing_) logStart(*this, current_, "plays");
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) return;
    start();
}

void AudioSource::playDelayed(float seconds) {
    if (!isActiveAndEnabled()) return;
    // Written as a negation so that NaN, too, plays at once.
    if (!(seconds > 0)) return play();
    // The main clip ends now, not when the delay runs out, while one-shots play on. `clip` is read
    // only when start() runs, so a change during the wait counts.
    playing_ = false;
    position_ = 0;
    waiting_ = true;
    delayLeft_ = seconds;
}

void AudioSource::playOneShot(const ClipRef& once, float volumeScale) {
    if (!isActiveAndEnabled() || !once || once->length() <= 0) return;
    if (oneShots_.size() >= kMaxOneShots) oneShots_.erase(oneShots_.begin());
    oneShots_.push_back({once, 0, volumeScale});
    logStart(*this, once, "plays once");
}

void AudioSource::stop() {
    playing_ = false;
    waiting_ = false;
    position_ = 0;
    oneShots_.clear();
}

void AudioSource::setTime(float seconds) {
    if (!current_) return;
    // The very end is allowed: if the clip is playing, the next advance() finishes it or wraps the
    // loop.
    position_ = std::clamp(static_cast<double>(seconds), 0.0, current_->length());
}

void AudioSource::advance(double seconds) {
    double mainSeconds = seconds;
    if (waiting_) {
        delayLeft_ -= seconds;
        if (delayLeft_ > 0) {
            mainSeconds = 0;
        } else {
            // With 0.010 s left and a frame of 0.016 s, delayLeft_ becomes -0.006 and the clip
            // gets 0.006 s of this frame. start() zeroes position_, so it has to run before the
            // position moves below.
            mainSeconds = -delayLeft_;  // the part of the frame after the start
            start();
        }
    }
    if (playing_) {
        const double length = current_->length();
        position_ += mainSeconds * rate();
        if (loop) {
            position_ = std::fmod(position_, length);
        } else if (position_ >= length) {
            playing_ = false;
            position_ = 0;
        }
    }
    // One-shots get the whole frame even while the main clip waits. At pitch 0 the step is 0 and
    // they hold their place.
    const double step = seconds * rate();
    std::erase_if(oneShots_, [step](OneShot& s) {
        s.position += step;
        return s.position >= s.clip->length();
    });
}

float AudioSource::distanceGain(std::optional<Vector3> ear) const {
    if (rolloff != Rolloff::Linear || !ear) return 1;
    const float d = distance(transform().position(), *ear);
    const float near = std::max(minDistance, 0.0f);
    if (d <= near) return 1;
    // Also keeps the divisor below above zero.
    if (maxDistance <= near) return 0;
    // With the default distances 1 and 500, a source 250.5 away gets 249.5 / 499 = 0.5.
    return clamp01((maxDistance - d) / (maxDistance - near));
}

void AudioSource::collectVoices(Voice* out, std::size_t capacity, std::size_t& n,
                                float listenerVolume, std::optional<Vector3> ear) const {
    const float base = clamp01(volume) * listenerVolume * distanceGain(ear);
    const auto voicePitch = static_cast<float>(rate());
    // Positions are seconds here but sample frames in a voice: 0.5 s at 44100 Hz is frame 22050.
    if (playing_ && n < capacity)
        out[n++] = {current_.get(), position_ * current_->sampleRate, base, voicePitch, loop};
    for (const OneShot& s : oneShots_) {
        if (n >= capacity) return;
        // volumeScale has no upper limit, so a one-shot's gain can exceed 1.
        out[n++] = {s.clip.get(), s.position * s.clip->sampleRate,
                    base * std::max(s.volumeScale, 0.0f), voicePitch, false};
    }
}

void AudioSource::onActivated() {
    audio().attach(this);
    AudioSystem::of(scene()).add(this);
    if (playOnAwake) play();
}

void AudioSource::onDeactivated() {
    stop();
    audio().detach(this);
    // Looks the system up directly, since of() would create one just to remove from it.
    if (auto* sys = scene().system<AudioSystem>()) sys->remove(this);
}

void AudioSource::onDetached() {
    // Changes nothing if onDeactivated() has already taken the source out.
    audio().detach(this);
}

// ---- AudioSystem -------------------------------------------------------------------------

AudioSystem& AudioSystem::of(Scene& scene) {
    if (auto* s = scene.system<AudioSystem>()) return *s;
    return scene.addSystem(std::make_unique<AudioSystem>());
}

void AudioSystem::simulate(float) {
    const double real = host::time().unscaledDeltaTime;
    for (AudioSource* s : sources_) s->advance(real);
}

}  // namespace host
