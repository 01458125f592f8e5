// An animation player on a scene object: named clips with their lengths from scene data,
// play and cross-fade, the clip playing now, each clip's weight and time, and a small
// procedural pose per kind of motion so a window can show walking, running or digging.
//
// Scene data:  "clips": [{"name": "walk", "length": 1.0, "loop": true, "motion": "walk"}, ...]
//   name    required, unique in the list
//   length  required, seconds (>= 0) at normal speed
//   loop    optional, default true; a clip that does not loop stops at its end
//   motion  optional: "idle", "walk", "run", "dig", "death" or "none"; by default the clip's
//           name when it is one of these (case ignored), else "none"
//   limbs   optional: [{"path": "leg left", "swing": [30, 0, 0], "phase": 0.5}, ...] children
//           (paths below the player's object) that swing to and fro once through the clip:
//           Euler degrees `swing` (in the parent's axes) at the peak, `phase` (0..1) into the
//           cycle at the clip's start, about `pivot` (optional, in the limb's own unscaled
//           units: [0, 0.5, 0] is the top of a unit cube), by default the limb's origin
// Animations follow scaled game time: a time scale of 0 holds them.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/Component.h"
#include "host/core/FieldCodec.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"

namespace host {

template <class T>
class Binder;
class Object;

enum class Motion { None, Idle, Walk, Run, Dig, Death };

// One limb's swing through a clip: swing * sin(2 pi (phase + time / length)), for drawing only.
struct LimbSwing {
    std::string path;  // below the player's object, names joined by '/'
    Vector3 swing;     // Euler degrees at the peak of the swing
    float phase = 0;
    Vector3 pivot;  // in the limb's own units
    bool operator==(const LimbSwing&) const = default;
};

struct AnimationClipInfo {
    std::string name;
    float length = 0;
    bool loop = true;
    std::string motion;  // empty: taken from the name
    std::vector<LimbSwing> limbs;
    bool operator==(const AnimationClipInfo&) const = default;
};

Motion motionOf(const AnimationClipInfo& clip);

// A pose offset on top of the object's transform, for drawing only (it never moves the
// object): a local position offset in metres and Euler angles in degrees.
struct Pose {
    Vector3 offset;
    Vector3 euler;
};
// The pose of one kind of motion at `phase` (0..1 through its clip).
Pose motionPose(Motion m, float phase);

template <>
struct FieldCodec<AnimationClipInfo> : PlainCodec<AnimationClipInfo> {
    static std::string kind() { return "animation clip {name, length, loop, motion, limbs}"; }
    static bool read(AnimationClipInfo& out, const Json& v, FieldContext&, std::string& err);
    static void write(const AnimationClipInfo& c, Json& out);
};

// The list refuses a name given twice.
template <>
struct FieldCodec<std::vector<AnimationClipInfo>> : PlainCodec<std::vector<AnimationClipInfo>> {
    static std::string kind() { return "list of " + FieldCodec<AnimationClipInfo>::kind(); }
    static bool read(std::vector<AnimationClipInfo>& out, const Json& v, FieldContext& ctx,
                     std::string& err);
    static void write(const std::vector<AnimationClipInfo>& v, Json& out);
};

class Animation : public Component {
  public:
    static constexpr float kDefaultFade = 0.3f;

    std::vector<AnimationClipInfo> clips;
    std::string clip;  // played when the player comes to life; empty: none
    bool playAutomatically = true;

    static void bind(Binder<Animation>& b);

    // Plays `name` at full weight at once and stops every other clip. A clip already playing
    // keeps its time; one that was not starts from 0. Unknown names do nothing (reported once).
    bool play(std::string_view name);
    // Fades `name` in and every other clip out over `fadeLength` seconds.
    bool crossFade(std::string_view name, float fadeLength = kDefaultFade);
    void stop();

    bool isPlaying(std::string_view name) const;
    bool isPlaying() const;
    // The clip last played or faded to, while it plays; empty otherwise.
    std::string currentClip() const;
    bool hasClip(std::string_view name) const { return indexOf(name) >= 0; }
    // Seconds; 0 for an unknown name (reported once).
    float length(std::string_view name) const;
    float weight(std::string_view name) const;
    float time(std::string_view name) const;  // seconds into the clip
    // 0..1 through the clip (a looping clip wraps).
    float normalizedTime(std::string_view name) const;
    // normalizedTime of the current clip, 0 when none plays.
    float phase() const;
    // The weighted blend of the playing clips' motions; after a clip that does not loop has
    // ended, its last pose is held until another clip plays.
    Pose pose() const;
    // The Euler degrees that the playing clips swing `limb` by (zero for an object that is no
    // limb of theirs), weighted as the clips are; `pivot` is set to the first of its entries'.
    Vector3 limbSwing(const Object& limb, Vector3* pivot = nullptr) const;

    // Scaled seconds pass (the scene's animation system calls it once a frame).
    void advance(float seconds);

  protected:
    void onAwake() override;
    void onActivated() override;
    void onDeactivated() override;

  private:
    // Double precision, so a clip or fade that lasts a whole number of frames ends on its frame.
    struct State {
        double time = 0;
        double weight = 0;
        double target = 0;
        double fadeRate = 0;  // weight per second towards target
        bool playing = false;
    };
    int indexOf(std::string_view name) const;
    int find(std::string_view name) const;  // indexOf, reporting an unknown name
    void sync() const;
    void begin(int i);
    void halt(int i);
    Pose blend(bool withHeld) const;

    void resolveLimbs();

    mutable std::vector<State> states_;
    // The limbs' objects, clip by clip in the order of their entries; null where a path leads
    // nowhere (reported once, when the player wakes).
    std::vector<std::vector<Ref<Object>>> limbObjects_;
    mutable std::set<std::string, std::less<>> reported_;
    int current_ = -1;
    Pose held_;
};

}  // namespace host
