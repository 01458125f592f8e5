// Animation clip entries in scene data, and the procedural pose of each kind of motion.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>
#include "host/anim/Animation.h"

namespace host {

namespace {

// Reads clip entries from scene data, refusing malformed ones, writes clips out, and computes the
// pose for a kind of motion. Reading nests: the list codec calls the clip codec, which calls
// readLimb, and each caller puts the entry's position in front of the error from below. When a
// codec's read fails it returns false with err set and leaves the caller's output as it was. The
// motion stays text in the clip; motionOf turns it into a Motion when asked, and motionPose maps
// that and a phase to offsets without keeping state.
struct MotionName {
    const char* name;
    Motion motion;
};
// Names must be lower case here, as parseMotion lowers only its input. The array's size must match
// the entries: a spare slot would hold a null name, which must not be compared with a string.
constexpr std::array<MotionName, 6> kMotions{{{"none", Motion::None},
                                              {"idle", Motion::Idle},
                                              {"walk", Motion::Walk},
                                              {"run", Motion::Run},
                                              {"dig", Motion::Dig},
                                              {"death", Motion::Death}}};

bool parseMotion(std::string_view text, Motion& out) {
    std::string lower(text);
    // tolower is undefined for negative values other than EOF, hence the unsigned char for bytes
    // outside ASCII.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const MotionName& m : kMotions)
        if (lower == m.name) return out = m.motion, true;
    return false;
}

float smoothstep(float t) {
    t = clamp01(t);
    return t * t * (3 - 2 * t);
}

}  // namespace

// A motion given in the data wins over the name, so "none" stills a clip named "walk". parseMotion
// leaves m alone for an unknown word, so a clip named "wave" without a motion gets None.
Motion motionOf(const AnimationClipInfo& clip) {
    Motion m = Motion::None;
    if (!clip.motion.empty()) {
        parseMotion(clip.motion, m);
    } else {
        parseMotion(clip.name, m);
    }
    return m;
}

Pose motionPose(Motion m, float phase) {
    const float wave = std::sin(2 * kPi * phase);
    Pose p;
    switch (m) {
        case Motion::None:
            break;
        case Motion::Idle:  // breathing
            p.offset.y = 0.01f * wave;
            break;
        case Motion::Walk:  // one bob per step, two steps a cycle, slight lean and sway
            // fabs folds one sine into two bumps: at phase 0.25 and at 0.75 the rise is 0.04,
            // while the sway is 3 degrees and then -3.
            p.offset.y = 0.04f * std::fabs(wave);
            p.euler = {4, 0, 3 * wave};
            break;
        case Motion::Run:
            p.offset.y = 0.1f * std::fabs(wave);
            p.euler = {12, 0, 5 * wave};
            break;
        case Motion::Dig:  // bow out and back once through the clip
            // Half a sine wave in place of the full one: 0 at the start, 30 degrees at phase 0.5
            // and 0 again at the end.
            p.euler.x = 30 * std::sin(kPi * clamp01(phase));
            break;
        case Motion::Death:  // topple onto the side in the first half, then lie still
            // Phase 0.25 gives smoothstep(0.5) = 0.5, so 45 degrees; from phase 0.5 on, the clamp
            // inside holds it at 90.
            p.euler.z = 90 * smoothstep(2 * phase);
            break;
    }
    return p;
}

namespace {

bool readNumber(const Json& v, float& out) {
    // The type is tested first, since get would throw on a string or null.
    if (!v.is_number() || !std::isfinite(v.get<double>())) return false;
    out = v.get<float>();
    return true;
}

bool readVector(const Json& v, Vector3& out) {
    return v.is_array() && v.size() == 3 && readNumber(v[0], out.x) && readNumber(v[1], out.y) &&
           readNumber(v[2], out.z);
}

// {"path": "leg left", "swing": [30, 0, 0], "phase": 0.5}; errors carry the key's pointer.
bool readLimb(LimbSwing& out, const Json& v, std::string& err) {
    if (!v.is_object()) return err = ": expected an object {path, swing, phase, pivot}", false;
    // Unknown keys are refused so that a misspelt optional key is reported and does not silently
    // leave the default in place.
    for (const auto& [key, value] : v.items())
        if (key != "path" && key != "swing" && key != "phase" && key != "pivot")
            return err = ": unknown key '" + key + "' (path, swing, phase, pivot)", false;
    const auto path = v.find("path");
    if (path == v.end() || !path->is_string() || path->get<std::string>().empty())
        return err = "/path: expected the limb's path below the animated object", false;
    out.path = path->get<std::string>();
    const auto swing = v.find("swing");
    if (swing == v.end() || !readVector(*swing, out.swing))
        return err = "/swing: expected the swing's Euler angles in degrees [x, y, z]", false;
    if (const auto pivot = v.find("pivot"); pivot != v.end() && !readVector(*pivot, out.pivot))
        return err = "/pivot: expected a point in the limb's own units [x, y, z]", false;
    if (const auto phase = v.find("phase"); phase != v.end()) {
        if (!readNumber(*phase, out.phase) || out.phase < 0 || out.phase > 1)
            return err = "/phase: expected a number from 0 to 1", false;
    }
    return true;
}

}  // namespace

bool FieldCodec<AnimationClipInfo>::read(AnimationClipInfo& out, const Json& v, FieldContext&,
                                         std::string& err) {
    if (!v.is_object())
        return err = "expected an object {name, length, loop, motion, limbs}", false;
    for (const auto& [key, value] : v.items()) {
        if (key != "name" && key != "length" && key != "loop" && key != "motion" && key != "limbs")
            return err = "unknown key '" + key + "' (name, length, loop, motion, limbs)", false;
    }
    AnimationClipInfo c;
    const auto name = v.find("name");
    if (name == v.end() || !name->is_string() || name->get<std::string>().empty())
        return err = "name: expected the clip's name", false;
    c.name = name->get<std::string>();
    const auto length = v.find("length");
    if (length == v.end() || !length->is_number() || !std::isfinite(length->get<double>()) ||
        length->get<double>() < 0)
        return err = "length: expected the clip's length in seconds (0 or more)", false;
    c.length = length->get<float>();
    if (const auto loop = v.find("loop"); loop != v.end()) {
        if (!loop->is_boolean()) return err = "loop: expected a boolean", false;
        c.loop = loop->get<bool>();
    }
    if (const auto motion = v.find("motion"); motion != v.end()) {
        // Parsed only as a check; the clip keeps the text as written, upper case included.
        Motion m;
        if (!motion->is_string() || !parseMotion(motion->get<std::string>(), m))
            return err = "motion: expected one of none, idle, walk, run, dig, death", false;
        c.motion = motion->get<std::string>();
    }
    if (const auto limbs = v.find("limbs"); limbs != v.end()) {
        if (!limbs->is_array())
            return err = "limbs: expected a list of {path, swing, phase}", false;
        for (std::size_t i = 0; i < limbs->size(); ++i) {
            LimbSwing limb;
            // readLimb's text starts with a colon or "/key", so it joins on directly: "/phase:
            // ..." from the first limb becomes "limbs/0/phase: ...", and for the third clip the
            // list reader makes that "/2: limbs/0/phase: ...".
            if (!readLimb(limb, (*limbs)[i], err))
                return err = "limbs/" + std::to_string(i) + err, false;
            c.limbs.push_back(std::move(limb));
        }
    }
    out = std::move(c);
    return true;
}

void FieldCodec<AnimationClipInfo>::write(const AnimationClipInfo& c, Json& out) {
    out = {{"name", c.name}, {"length", c.length}, {"loop", c.loop}};
    // Left out when empty, so a later read takes the motion from the name again.
    if (!c.motion.empty()) out["motion"] = c.motion;
    if (c.limbs.empty()) return;
    Json& limbs = out["limbs"] = Json::array();
    for (const LimbSwing& l : c.limbs)
        limbs.push_back(
            {{"path", l.path}, {"swing", {l.swing.x, l.swing.y, l.swing.z}}, {"phase", l.phase}});
}

bool FieldCodec<std::vector<AnimationClipInfo>>::read(std::vector<AnimationClipInfo>& out,
                                                      const Json& v, FieldContext& ctx,
                                                      std::string& err) {
    if (!v.is_array()) return err = "expected a list", false;
    std::vector<AnimationClipInfo> list;
    std::set<std::string, std::less<>> names;
    for (std::size_t i = 0; i < v.size(); ++i) {
        AnimationClipInfo c;
        if (!FieldCodec<AnimationClipInfo>::read(c, v[i], ctx, err)) {
            err = "/" + std::to_string(i) + ": " + err;
            return false;
        }
        // Lookup by name stops at the first match, so a second clip of the same name could not be
        // played. The comparison is exact: "Walk" beside "walk" passes.
        if (!names.insert(c.name).second) {
            err = "/" + std::to_string(i) + ": clip '" + c.name + "' is listed twice";
            return false;
        }
        list.push_back(std::move(c));
    }
    out = std::move(list);
    return true;
}

void FieldCodec<std::vector<AnimationClipInfo>>::write(const std::vector<AnimationClipInfo>& v,
                                                       Json& out) {
    // Starting from an array makes an empty list come out as [] and not as null.
    out = Json::array();
    for (const auto& c : v) FieldCodec<AnimationClipInfo>::write(c, out.emplace_back());
}

}  // namespace host
