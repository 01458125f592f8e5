// Animation player state: clip times, cross-fade weights, and the scene system that advances
// live players on scaled time.
#include "host/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/core/Transform.h"

namespace host {

namespace {

// Keeps the players' clip states and turns them into poses. A scene gets one AnimationSystem, made
// when its first player activates; simulate runs advance on the registered players, which moves
// weights and times and halts clips that have faded out or ended. play, crossFade and stop set up
// states_, while pose and limbSwing read it without moving time. states_ runs parallel to clips by
// index, so sync has to run before an index into clips is used on it. held_ carries the last pose
// of an ended clip into later blends.
class AnimationSystem : public SceneSystem {
  public:
    static AnimationSystem& of(Scene& scene) {
        if (auto* s = scene.system<AnimationSystem>()) return *s;
        return scene.addSystem(std::make_unique<AnimationSystem>());
    }
    SystemPhase phase() const override { return SystemPhase::Animation; }
    void simulate(float scaledDelta) override {
        for (Animation* a : players_) a->advance(scaledDelta);
    }
    void add(Animation* a) { players_.push_back(a); }
    void remove(Animation* a) { std::erase(players_, a); }

  private:
    std::vector<Animation*> players_;
};

}  // namespace

void Animation::bind(Binder<Animation>& b) {
    b.field("clips", &Animation::clips)
        .field("clip", &Animation::clip)
        .field("playAutomatically", &Animation::playAutomatically);
}

HOST_REGISTER_COMPONENT(Animation, "Animation");

int Animation::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<int>(i);
    return -1;
}

// Besides the lookup it brings states_ to the size of clips, so a result of 0 or more is a valid
// index into both. reported_ keeps a query made every frame from filling the log.
int Animation::find(std::string_view name) const {
    int i = indexOf(name);
    if (i < 0 && !reported_.count(name)) {
        reported_.emplace(name);
        std::string known;
        for (const auto& c : clips) known += (known.empty() ? "" : ", ") + c.name;
        hostLog("animation", object().path() + ": no clip '" + std::string(name) +
                                 "' (clips: " + (known.empty() ? "none" : known) + ")");
    }
    sync();
    return i;
}

// Only the sizes are compared. States go by position, not by name: old entries stay in place on a
// resize and new ones start stopped, so reordering clips during play would hand a running state to
// another clip.
void Animation::sync() const {
    if (states_.size() != clips.size()) states_.resize(clips.size());
}

void Animation::begin(int i) {
    State& s = states_[i];
    s = State{};
    s.playing = true;
}

void Animation::halt(int i) {
    states_[i] = State{};
}

bool Animation::play(std::string_view name) {
    const int i = find(name);
    if (i < 0) return false;
    for (int j = 0; j < static_cast<int>(states_.size()); ++j)
        if (j != i) halt(j);
    if (!states_[i].playing) begin(i);
    State& s = states_[i];
    s.weight = s.target = 1;
    s.fadeRate = 0;
    current_ = i;
    return true;
}

bool Animation::crossFade(std::string_view name, float fadeLength) {
    // Written as a negation so that NaN, like 0 or less, takes the immediate route and is not
    // divided by below.
    if (!(fadeLength > 0)) return play(name);
    const int i = find(name);
    if (i < 0) return false;
    if (!states_[i].playing) begin(i);
    // Every weight reaches its target together, at the end of the fade.
    for (int j = 0; j < static_cast<int>(states_.size()); ++j) {
        State& s = states_[j];
        if (!s.playing) continue;
        s.target = j == i ? 1.0 : 0.0;
        // With a fade of 0.5 s, a clip leaving from weight 1 and one entering from 0 both get a
        // rate of 2 per second; one caught at 0.4 on its way out gets 0.8. All three need 0.5 s.
        s.fadeRate = std::fabs(s.target - s.weight) / fadeLength;
    }
    current_ = i;
    return true;
}

void Animation::stop() {
    sync();
    for (int j = 0; j < static_cast<int>(states_.size()); ++j) halt(j);
    current_ = -1;
    held_ = {};
}

bool Animation::isPlaying(std::string_view name) const {
    const int i = find(name);
    return i >= 0 && states_[i].playing;
}

bool Animation::isPlaying() const {
    sync();
    return std::any_of(states_.begin(), states_.end(), [](const State& s) { return s.playing; });
}

std::string Animation::currentClip() const {
    sync();
    return current_ >= 0 && current_ < static_cast<int>(states_.size()) && states_[current_].playing
               ? clips[current_].name
               : std::string();
}

float Animation::length(std::string_view name) const {
    const int i = find(name);
    return i >= 0 ? clips[i].length : 0.0f;
}

float Animation::weight(std::string_view name) const {
    const int i = find(name);
    return i >= 0 ? static_cast<float>(states_[i].weight) : 0.0f;
}

float Animation::time(std::string_view name) const {
    const int i = find(name);
    return i >= 0 ? static_cast<float>(states_[i].time) : 0.0f;
}

float Animation::normalizedTime(std::string_view name) const {
    const int i = find(name);
    if (i < 0 || clips[i].length <= 0) return 0;
    return static_cast<float>(std::clamp(states_[i].time / clips[i].length, 0.0, 1.0));
}

float Animation::phase() const {
    const std::string now = currentClip();
    return now.empty() ? 0.0f : normalizedTime(now);
}

Pose Animation::blend(bool withHeld) const {
    sync();
    Pose p;
    float total = 0;
    for (std::size_t i = 0; i < states_.size(); ++i) {
        const State& s = states_[i];
        if (!s.playing) continue;
        const double len = clips[i].length;
        const auto phase = static_cast<float>(len > 0 ? s.time / len : 0.0);
        const auto w = static_cast<float>(s.weight);
        const Pose q = motionPose(motionOf(clips[i]), phase);
        p.offset += q.offset * w;
        p.euler += q.euler * w;
        total += w;
    }
    // What the playing clips leave free goes to the held pose: after a fall held at 90 degrees, a
    // clip faded in to 0.25 shows 67.5 degrees of it plus a quarter of its own pose. Until a clip
    // that does not loop has ended, held_ is zero and a fade grows out of the rest pose.
    if (withHeld && total < 1) {
        p.offset += held_.offset * (1 - total);
        p.euler += held_.euler * (1 - total);
    }
    return p;
}

Pose Animation::pose() const {
    return blend(true);
}

void Animation::advance(float seconds) {
    sync();
    const double dt = seconds;
    for (int i = 0; i < static_cast<int>(states_.size()); ++i) {
        State& s = states_[i];
        if (!s.playing) continue;
        if (s.weight < s.target) {
            s.weight = std::min(s.target, s.weight + s.fadeRate * dt);
        } else if (s.weight > s.target) {
            s.weight = std::max(s.target, s.weight - s.fadeRate * dt);
        }
        // Rounding can leave a weight a hair off its target; the snap lets a fade end on its due
        // frame, not one later.
        if (std::fabs(s.weight - s.target) < 1e-6) s.weight = s.target;
        if (s.target == 0 && s.weight <= 0) {
            halt(i);
            continue;
        }
        const AnimationClipInfo& c = clips[i];
        s.time += dt;
        if (c.loop) {
            // The remainder is kept, so no time is lost at the seam: 0.98 + 0.05 in a 1 s clip
            // goes on at 0.03. A length of 0 is kept out of fmod, which would give NaN.
            s.time = c.length > 0 ? std::fmod(s.time, static_cast<double>(c.length)) : 0.0;
        } else if (s.time >= c.length) {
            s.time = c.length;
            // The blend must be taken before halt, which wipes this clip's time and weight. It
            // still mixes in the old held_, so a clip that ends at partial weight causes no jump.
            held_ = blend(true);
            halt(i);
            if (current_ == i) current_ = -1;
        }
    }
}

Vector3 Animation::limbSwing(const Object& limb, Vector3* pivot) const {
    Vector3 euler;
    bool pivotSet = false;
    for (std::size_t i = 0; i < states_.size() && i < limbObjects_.size(); ++i) {
        const State& s = states_[i];
        if (!s.playing) continue;
        const double len = clips[i].length;
        const double phase = len > 0 ? s.time / len : 0.0;
        for (std::size_t k = 0; k < limbObjects_[i].size(); ++k) {
            if (limbObjects_[i][k].get() != &limb) continue;
            const LimbSwing& l = clips[i].limbs[k];
            if (pivot && !pivotSet) *pivot = l.pivot, pivotSet = true;
            // With phase 0.25 and swing [30, 0, 0] at full weight, the sine is 1 at the clip's
            // start, giving 30 degrees, and -1 halfway through, giving -30.
            const auto wave = float(std::sin(2 * 3.14159265358979 * (phase + l.phase)));
            euler += l.swing * (wave * static_cast<float>(s.weight));
        }
    }
    return euler;
}

// Paths below the object, name by name; one that leads nowhere is reported with the clip's
// entry, so a designer finds the field.
void Animation::resolveLimbs() {
    limbObjects_.assign(clips.size(), {});
    for (std::size_t i = 0; i < clips.size(); ++i) {
        for (std::size_t k = 0; k < clips[i].limbs.size(); ++k) {
            const std::string& path = clips[i].limbs[k].path;
            Object* at = &object();
            // In "leg left/foot" the names span 0 to 8 and 9 to 13; with no further slash, end is
            // the path's size, so start becomes 14 and the loop stops. A name that is not found
            // makes at null and stops it early.
            for (std::size_t start = 0; at && start <= path.size();) {
                const std::size_t end = std::min(path.find('/', start), path.size());
                const std::string_view name(path.data() + start, end - start);
                Object* next = nullptr;
                for (Transform* c : at->transform().children())
                    if (c->object().name == name) next = &c->object();
                at = next;
                start = end + 1;
            }
            if (!at)
                hostLog("animation", object().path() + ": /clips/" + std::to_string(i) + "/limbs/" +
                                         std::to_string(k) + "/path: no child '" + path +
                                         "' below the object");
            // A null entry is pushed too, since limbSwing pairs entry k here with limbs[k] of the
            // clip.
            limbObjects_[i].push_back(at ? at->ref() : Ref<Object>());
        }
    }
}

void Animation::onAwake() {
    sync();
    resolveLimbs();
}

void Animation::onActivated() {
    AnimationSystem::of(scene()).add(this);
    // Deactivation leaves the states alone, so if this clip was still running it goes on from its
    // old time; the other clips are stopped.
    if (playAutomatically && !clip.empty()) play(clip);
}

void Animation::onDeactivated() {
    if (auto* sys = scene().system<AnimationSystem>()) sys->remove(this);
}

}  // namespace host
