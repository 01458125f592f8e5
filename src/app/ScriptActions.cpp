// Script lines acting on the game: input into the snapshot, pokes through the registry, checks
// against the scene, the preferences, the clock, the listener and the log.
#include "app/ScriptActions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "host/audio/AudioListener.h"
#include "host/audio/AudioSource.h"
#include "host/core/Behaviour.h"
#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"
#include "host/input/Input.h"
#include "host/physics/CharacterController.h"
#include "host/physics/Collider.h"
#include "host/physics/Physics.h"
#include "host/physics/Rigidbody.h"
#include "host/prefs/Prefs.h"
#include "host/scene/SceneDump.h"
#include "host/scene/SceneManager.h"

namespace app {

using host::Json;

namespace {

// Carries out parsed script lines. apply sorts each line into one of three groups: input events,
// direct changes to the running scene, and checks. Lines name objects by path and components by
// type, and both are looked up again for each line, so no pointer into a scene is kept between
// lines. Anything that cannot be done or does not match ends in fail, which prints the line and
// counts it without stopping the run. The words are read without testing their number or form,
// because the parser has already done so. beginFrame must run before a frame's lines, since it
// ends the earlier taps.
float num(const std::string& s) {
    return std::strtof(s.c_str(), nullptr);
}

// A value as written in a script: JSON where it parses, else plain text.
Json parseValue(const std::string& s) {
    // The last argument turns exceptions off, so text that is not JSON comes back as a discarded
    // value. 3 becomes a number, true a boolean and Door a string. To pass the digit 3 as a
    // string, the script writes "\"3\"", which leaves the JSON quotes in the word.
    Json v = Json::parse(s, nullptr, false);
    return v.is_discarded() ? Json(s) : v;
}

bool sameValue(const Json& a, const Json& b) {
    if (a.is_number() && b.is_number()) {
        double x = a.get<double>(), y = b.get<double>();
        // The tolerance is 1e-4 up to a size of 1 and grows with `b` beyond that. Against 1000 it
        // is 0.1, so 1000.05 matches and 1000.2 does not. It also lets an integer equal a float.
        return std::fabs(x - y) <= 1e-4 * std::max(1.0, std::fabs(y));
    }
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        // Arrays are compared element by element so that the tolerance reaches the numbers inside
        // them. Values of other kinds, objects included, must be exactly equal.
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!sameValue(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}

host::Scene* scene() {
    return host::scenes().current();
}

bool finite(host::Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string listed(std::initializer_list<float> values) {
    std::string out = "(";
    // The text holds only the opening bracket before the first value, so a size above 1 means that
    // a comma is due.
    for (float v : values) out += (out.size() > 1 ? ", " : "") + host::floatText(v);
    return out + ")";
}

std::string listed(host::Vector3 v) {
    return listed({v.x, v.y, v.z});
}

// What of the object's pose or motion is not finite (NaN or infinite), or empty. Such an
// object has left the simulation: no check of it may pass by comparing against NaN.
std::string brokenPose(host::Object& o) {
    const host::Transform& t = o.transform();
    const host::Quaternion q = t.rotation();
    // The first broken part found is the one reported, and velocities are looked at only when the
    // object has a Rigidbody.
    if (!finite(t.position())) return "position " + listed(t.position());
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w))
        return "rotation " + listed({q.x, q.y, q.z, q.w});
    if (const auto* body = o.getComponent<host::Rigidbody>()) {
        if (!finite(body->velocity())) return "velocity " + listed(body->velocity());
        if (!finite(body->angularVelocity()))
            return "angular velocity " + listed(body->angularVelocity());
    }
    return {};
}

host::TouchPhase phaseOf(const std::string& s) {
    if (s == "began") return host::TouchPhase::Began;
    if (s == "moved") return host::TouchPhase::Moved;
    if (s == "stationary") return host::TouchPhase::Stationary;
    if (s == "ended") return host::TouchPhase::Ended;
    // The parser accepts just five phase words, so what is left here is "cancelled".
    return host::TouchPhase::Canceled;
}

}  // namespace

// Goes to stdout, in order with the log and the dumps printed there. Callers write `return
// fail(...)` to leave the line at once; the count makes finishRun return 1.
void ScriptActions::fail(const ScriptLine& line, const std::string& message) {
    ++failures_;
    std::fprintf(stdout, "%s:%d: %s\n  %s\n", scriptName_.c_str(), line.lineNumber,
                 line.text.c_str(), message.c_str());
}

void ScriptActions::beginFrame(std::uint64_t frame) {
    for (auto it = releases_.begin(); it != releases_.end();) {
        // <= also ends taps whose frame was passed over, so no finger stays down. erase returns
        // the next element, which is why only the other branch steps on.
        if (it->frame <= frame) {
            host::input().setTouch(it->touchId, host::TouchPhase::Ended, {it->x, it->y});
            it = releases_.erase(it);
        } else {
            ++it;
        }
    }
}

void ScriptActions::apply(const ScriptLine& line) {
    const std::string& cmd = line.args[0];
    if (cmd == "expect")
        check(line);
    else if (cmd == "tap" || cmd == "touch" || cmd == "mouse" || cmd == "key" || cmd == "axis" ||
             cmd == "accel" || cmd == "pad")
        input(line);
    else
        poke(line);
}

void ScriptActions::input(const ScriptLine& line) {
    const auto& a = line.args;
    auto& in = host::input();
    const std::string& cmd = a[0];
    if (cmd == "tap") {
        // Each tap takes a new id, so two taps in one frame are separate touches.
        int id = nextTapId_++;
        in.setTouch(id, host::TouchPhase::Began, {num(a[1]), num(a[2])});
        // The finger is lifted at the same point one frame later, so the game has a frame in which
        // the touch is down. A tap on frame 10 is ended by beginFrame(11).
        releases_.push_back({line.frame + 1, id, num(a[1]), num(a[2])});
    } else if (cmd == "touch") {
        in.setTouch(std::atoi(a[1].c_str()), phaseOf(a[2]), {num(a[3]), num(a[4])});
    } else if (cmd == "mouse") {
        host::Vector2 p{num(a[2]), num(a[3])};
        if (a[1] == "move")
            in.mouseMove(p);
        else
            in.mouseButton(a[1] == "down", p);
    } else if (cmd == "key") {
        // The state is written before the key: "key down NAME".
        in.key(a[2], a[1] == "down");
    } else if (cmd == "axis") {
        in.setAxis(a[1], num(a[2]));
    } else if (cmd == "accel") {
        in.setAcceleration({num(a[1]), num(a[2]), num(a[3])});
    } else if (cmd == "pad") {
        // A pad's buttons are keys and its sticks and triggers axes, named as the window names
        // them.
        const std::string name = "pad_" + a[1];
        // The parser lets "down" and "up" through only for buttons and numbers only for axes, so
        // the value is enough to tell them apart.
        if (a[2] == "down" || a[2] == "up")
            in.key(name, a[2] == "down");
        else
            in.setAxis(name, num(a[2]));
    }
}

namespace {

// The object at a path of the running scene, or a message saying why there is none.
host::Object* objectAt(const std::string& path, std::string& why) {
    host::Scene* s = scene();
    // With no scene running, the lookup fails like a wrong path does.
    host::Object* o = s ? s->find(path) : nullptr;
    if (!o) why = "no object at path '" + path + "'";
    return o;
}

host::Component* componentAt(const std::string& path, const std::string& type, std::string& why) {
    host::Object* o = objectAt(path, why);
    if (!o) return nullptr;
    // The type is looked up before the object is searched, so a misspelt type gets a different
    // message from a component the object lacks. `why` is set whenever null is returned.
    if (!host::Registry::instance().find(type)) {
        why = "no component type '" + type + "'";
        return nullptr;
    }
    host::Component* c = o->getComponent(type);
    if (!c) why = "'" + path + "' has no " + type;
    return c;
}

}  // namespace

void ScriptActions::poke(const ScriptLine& line) {
    const auto& a = line.args;
    const std::string& cmd = a[0];
    std::string why;
    if (cmd == "call") {
        host::Component* c = componentAt(a[1], a[2], why);
        if (!c) return fail(line, why);
        const auto* m = host::Registry::instance().typeOf(*c)->method(a[3]);
        if (!m) return fail(line, a[2] + " has no method '" + a[3] + "'");
        // With no argument written, the method receives a JSON null.
        Json arg = a.size() > 4 ? parseValue(a[4]) : Json();
        if (!m->call(*c, arg, why)) return fail(line, "argument: " + why);
    } else if (cmd == "set") {
        host::Component* c = componentAt(a[1], a[2], why);
        if (!c) return fail(line, why);
        const auto* f = host::Registry::instance().typeOf(*c)->field(a[3]);
        if (!f) return fail(line, a[2] + " has no field '" + a[3] + "'");
        host::FieldContext ctx;
        // Lets a field that refers to an object be set by its path. The scene is fetched at the
        // time of the lookup and may be absent.
        ctx.resolveObject = [](const std::string& p) {
            return scene() ? scene()->find(p) : nullptr;
        };
        if (!f->set(*c, parseValue(a[4]), ctx, why)) return fail(line, a[3] + ": " + why);
    } else if (cmd == "activate") {
        host::Object* o = objectAt(a[1], why);
        if (!o) return fail(line, why);
        o->setActive(a[2] == "true");
    } else if (cmd == "enable") {
        host::Component* c = componentAt(a[1], a[2], why);
        if (!c) return fail(line, why);
        c->setEnabled(a[3] == "true");
    } else if (cmd == "pref") {
        host::prefs().setInt(a[1], std::atoi(a[2].c_str()));
    } else if (cmd == "trigger" || cmd == "collide" || cmd == "contact") {
        host::Object* target = objectAt(a[1], why);
        // When the first path fails, the second is not tried, so `why` still names the first one.
        host::Object* other = target ? objectAt(a[2], why) : nullptr;
        if (!other) return fail(line, why);
        auto* collider = other->getComponent<host::Collider>();
        if (!collider) return fail(line, "'" + a[2] + "' has no collider");
        // The event is sent straight to the first object, without any physics step. The second one
        // supplies the collider and is not notified itself; a two-sided hit takes two lines.
        if (cmd == "trigger") {
            target->dispatchTriggerEnter(*collider);
        } else if (cmd == "collide") {
            host::Collision c;
            c.collider = collider;
            c.object = other;
            c.rigidbody = collider->attachedRigidbody();
            c.tag = other->tag;
            // The contact is made up: it lies at the other object's position with its normal
            // pointing up, wherever the two objects really are.
            c.contacts.push_back({other->transform().position(), host::Vector3::up(), 0});
            target->dispatchCollisionEnter(c);
        } else {
            host::ControllerColliderHit h;
            h.controller = target->getComponent<host::CharacterController>();
            h.collider = collider;
            h.object = other;
            h.point = other->transform().position();
            h.normal = host::Vector3::up();
            target->dispatchControllerColliderHit(h);
        }
    } else if (cmd == "load") {
        // The same rule as in the parser: all digits mean an index, anything else a name. The
        // parser has already refused empty words and numbers too big for an int.
        bool ok = line.args[1].find_first_not_of("0123456789") == std::string::npos
                      ? host::scenes().loadScene(std::atoi(a[1].c_str()))
                      : host::scenes().loadScene(a[1]);
        if (!ok) return fail(line, "the ladder has no scene '" + a[1] + "'");
    } else if (cmd == "logsounds") {
        // Stays as set until another "logsounds" line changes it.
        host::AudioSource::logStarts = a[1] == "true";
    } else if (cmd == "dump") {
        if (scene()) std::printf("%s\n", host::dumpScene(*scene()).dump(2).c_str());
    }
}

// Word 1 is the kind and the operands start at word 2. Each branch leaves after its first failure,
// so a line counts as one failed check at most.
void ScriptActions::check(const ScriptLine& line) {
    const auto& a = line.args;
    const std::string& kind = a[1];
    std::string why;
    auto expectEq = [&](const std::string& expected, const std::string& found) {
        if (expected != found) fail(line, "expected " + expected + ", found " + found);
    };
    auto expectNum = [&](float expected, float found) {
        // Written as a negated <= so that NaN fails, as each comparison with NaN is false. The
        // tolerance is a fixed 1e-4, unlike the growing one of sameValue.
        if (!(std::fabs(expected - found) <= 1e-4f))
            fail(line, "expected " + Json(expected).dump() + ", found " + Json(found).dump());
    };
    if (kind == "active" || kind == "enabled" || kind == "field" || kind == "text" ||
        kind == "position") {
        // A missing object is passed over here, because the branch for the kind looks it up again
        // and reports it.
        if (host::Object* o = objectAt(a[2], why)) {
            if (std::string broken = brokenPose(*o); !broken.empty())
                return fail(line, "'" + a[2] + "' has a " + broken + " that is not finite");
        }
    }
    if (kind == "active") {
        host::Object* o = objectAt(a[2], why);
        if (!o) return fail(line, why);
        expectEq(a[3], o->activeSelf() ? "true" : "false");
    } else if (kind == "enabled") {
        host::Component* c = componentAt(a[2], a[3], why);
        if (!c) return fail(line, why);
        expectEq(a[4], c->enabled() ? "true" : "false");
    } else if (kind == "field") {
        host::Component* c = componentAt(a[2], a[3], why);
        if (!c) return fail(line, why);
        const auto* f = host::Registry::instance().typeOf(*c)->field(a[4]);
        if (!f) return fail(line, a[3] + " has no field '" + a[4] + "'");
        Json found = f->get(*c), expected = parseValue(a[5]);
        // The expected value goes second, so the tolerance is scaled by what the script wrote and
        // not by what the game holds.
        if (!sameValue(found, expected))
            fail(line, "expected " + expected.dump() + ", found " + found.dump());
    } else if (kind == "text") {
        host::Object* o = objectAt(a[2], why);
        if (!o) return fail(line, why);
        // The first component with a registered "text" field decides the check, even when a later
        // one has such a field too. Components without a registered type are skipped.
        for (const auto& c : o->components()) {
            const auto* t = host::Registry::instance().typeOf(*c);
            const auto* f = t ? t->field("text") : nullptr;
            if (!f) continue;
            Json found = f->get(*c);
            // The words after the path are joined and \n becomes a line break. The match must be
            // exact, letter case included.
            std::string expected = unescapeText(restOfLine(a, 3));
            if (!found.is_string() || found.get<std::string>() != expected)
                fail(line, "expected " + Json(expected).dump() + ", found " + found.dump());
            return;
        }
        fail(line, "'" + a[2] + "' has no text");
    } else if (kind == "pref") {
        int expected = std::atoi(a[3].c_str());
        int found = host::prefs().getInt(a[2]);
        if (found != expected)
            fail(line, "expected " + std::to_string(expected) + ", found " + std::to_string(found) +
                           (host::prefs().hasKey(a[2]) ? "" : " (absent)"));
    } else if (kind == "scene") {
        bool byIndex = a[2].find_first_not_of("0123456789") == std::string::npos;
        // A scene opened by its file path can have index -1, which digits alone cannot match; such
        // a scene is checked by name.
        expectEq(a[2], byIndex ? std::to_string(host::scenes().currentIndex())
                               : host::scenes().currentName());
    } else if (kind == "timescale") {
        expectNum(num(a[2]), host::time().timeScale);
    } else if (kind == "volume") {
        expectNum(num(a[2]), host::audio().volume());
    } else if (kind == "log" || kind == "nolog") {
        std::string text = restOfLine(a, 2);
        bool seen = host::Log::instance().contains(text);
        if (kind == "log" && !seen)
            fail(line, "no log line \"" + text + "\" since the scene started");
        if (kind == "nolog" && seen) fail(line, "log line \"" + text + "\" was written");
    } else if (kind == "playing") {
        host::Object* o = objectAt(a[2], why);
        if (!o) return fail(line, why);
        const auto* source = o->getComponent<host::AudioSource>();
        if (!source) return fail(line, "'" + a[2] + "' has no AudioSource");
        expectEq(a[3], source->isPlaying() ? "true" : "false");
    } else if (kind == "position") {
        host::Object* o = objectAt(a[2], why);
        if (!o) return fail(line, why);
        host::Vector3 want{num(a[3]), num(a[4]), num(a[5])}, at = o->transform().position();
        float d = host::distance(want, at);
        // The limit itself passes: with (0, 0, 0) wanted and (3, 4, 0) found, the distance is 5,
        // so 5 is enough and 4.9 fails. A NaN distance fails too.
        if (!(d <= num(a[6])))
            fail(line, "expected within " + a[6] + " of " +
                           Json::array({want.x, want.y, want.z}).dump() + ", found " +
                           Json::array({at.x, at.y, at.z}).dump() + " (" + Json(d).dump() +
                           " away)");
    }
}

}  // namespace app
