// The global listener: volume, ear position and the voice list for a mixer.
#include "host/audio/AudioListener.h"

#include <algorithm>

#include "host/audio/AudioSource.h"
#include "host/core/Object.h"
#include "host/core/Registry.h"

namespace host {

// Holds the process-wide volumes, the ear and the list of live sources, and turns them into voices
// on request. Sources attach and detach themselves; fillVoices() resolves the ear once, then has
// each source append its voices at the listener volume times its music or effects share. A
// ListenerPoint puts the ear on its object when activated.
AudioListener& audio() {
    static AudioListener listener;
    return listener;
}

// NaN fails the comparison and so becomes 0.
void AudioListener::setVolume(float v) {
    volume_ = v >= 0 ? std::min(v, 1.0f) : 0.0f;
}

void AudioListener::clearPosition() {
    ear_.reset();
    fixed_.reset();
}

// A followed object wins over a fixed point. follow() leaves fixed_ set, so that point counts
// again once ear_ resolves to nothing.
std::optional<Vector3> AudioListener::position() const {
    if (Object* o = ear_.get()) return o->transform().position();
    return fixed_;
}

std::size_t AudioListener::fillVoices(Voice* out, std::size_t capacity) const {
    const std::optional<Vector3> ear = position();
    std::size_t n = 0;
    for (const AudioSource* s : sources_)
        s->collectVoices(out, capacity, n, volume_ * (s->music ? musicVolume_ : effectsVolume_),
                         ear);
    return n;
}

std::vector<Voice> AudioListener::voices() const {
    std::size_t count = 0;
    for (const AudioSource* s : sources_) count += (s->isPlaying() ? 1 : 0) + s->oneShotCount();
    std::vector<Voice> v(count);
    v.resize(fillVoices(v.data(), v.size()));
    return v;
}

void AudioListener::attach(AudioSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioListener::detach(AudioSource* s) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
}

// Live sources belong to their scenes and leave the list themselves.
void AudioListener::reset() {
    volume_ = 1;
    musicVolume_ = 1;
    effectsVolume_ = 1;
    clearPosition();
}

HOST_PROCESS_STATE(audio().reset());

void ListenerPoint::onActivated() {
    audio().follow(object().ref());
}

void ListenerPoint::onDeactivated() {
    // If another point has taken the ear since, it keeps it.
    if (audio().followed().get() == &object()) audio().clearPosition();
}

HOST_REGISTER_COMPONENT(ListenerPoint, "AudioListener");

}  // namespace host
