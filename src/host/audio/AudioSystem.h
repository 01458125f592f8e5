// The per-scene part of audio: advances the scene's live sources by the real frame time.
// Internal to the audio module.
#pragma once

#include <algorithm>
#include <vector>

#include "host/core/Scene.h"

namespace host {

class AudioSource;

class AudioSystem : public SceneSystem {
  public:
    static AudioSystem& of(Scene& scene);

    SystemPhase phase() const override { return SystemPhase::Audio; }
    void simulate(float scaledDelta) override;
    void add(AudioSource* s) { sources_.push_back(s); }
    void remove(AudioSource* s) {
        sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
    }

  private:
    std::vector<AudioSource*> sources_;
};

}  // namespace host
