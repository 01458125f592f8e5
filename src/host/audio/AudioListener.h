// The process's single listener: the global volume the dialogs mute and restore, where the
// ear is (for roll-off), and the voices a mixer plays. Reached through host::audio().
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "host/audio/AudioClip.h"
#include "host/core/Component.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"

namespace host {

class AudioSource;
class Object;

// One sounding clip, as a mixer needs it. `clip` stays valid while its source keeps it (and
// loaded clips stay in the cache for the life of the process).
struct Voice {
    const AudioClip* clip = nullptr;
    double frame = 0;  // position in sample frames of the clip (fractional under pitch)
    float gain = 0;    // source volume × one-shot scale × listener volume × roll-off
    float pitch = 1;   // playback rate relative to the clip's own sample rate
    bool loop = false;
};

class AudioListener {
  public:
    // 0..1, applied to every voice; survives scene loads.
    float volume() const { return volume_; }
    void setVolume(float v);
    // 0..1 on top of it, for the music sources and for all the others (the player's switches);
    // they survive scene loads too.
    float musicVolume() const { return musicVolume_; }
    float effectsVolume() const { return effectsVolume_; }
    void setMusicVolume(float v) { musicVolume_ = clamp01(v); }
    void setEffectsVolume(float v) { effectsVolume_ = clamp01(v); }

    // The ear follows an object (the camera with an "AudioListener" component) or stands at a
    // fixed point; with neither, sources do not roll off.
    void follow(Ref<Object> ear) { ear_ = ear; }
    void setPosition(Vector3 p) {
        fixed_ = p;
        ear_.reset();
    }
    void clearPosition();
    std::optional<Vector3> position() const;
    const Ref<Object>& followed() const { return ear_; }

    // Writes up to `capacity` voices of every live source into `out`; returns how many. Does
    // not allocate, so a mixer can fill a fixed buffer once a frame.
    std::size_t fillVoices(Voice* out, std::size_t capacity) const;
    std::vector<Voice> voices() const;
    // Sources taking part now, across loaded scenes, in the order they came to life.
    const std::vector<AudioSource*>& liveSources() const { return sources_; }

    void reset();

  private:
    friend class AudioSource;
    void attach(AudioSource* s);
    void detach(AudioSource* s);

    float volume_ = 1;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    Ref<Object> ear_;
    std::optional<Vector3> fixed_;
    std::vector<AudioSource*> sources_;
};

AudioListener& audio();

// Marks the object the player hears from (usually the camera). Registered "AudioListener".
class ListenerPoint : public Component {
  protected:
    void onActivated() override;
    void onDeactivated() override;
};

}  // namespace host
