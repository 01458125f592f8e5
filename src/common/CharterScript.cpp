// The path walker's step: straight at the way-point, turning only about the vertical, and on
// to the next one on arrival; at the last one it waits a frame and heads back to the first.
#include "common/CharterScript.h"

#include <algorithm>
#include <string>

#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"

// Walks an object along the children of pathsGiven, one step per Update. Start must fill Targets
// first; Move then fetches the current way-point, steps towards it, turns if needed and finally
// advances counter. Setup faults are reported and leave the walker standing.
HOST_REGISTER_COMPONENT(CharterScript, "CharterScript");

void CharterScript::bind(host::Binder<CharterScript>& b) {
    b.field("speed", &CharterScript::speed)
        .field("pathsGiven", &CharterScript::pathsGiven)
        .field("Targets", &CharterScript::Targets)
        .field("counter", &CharterScript::counter)
        .field("isComplete", &CharterScript::isComplete)
        .field("isCollideWithPoliceCar", &CharterScript::isCollideWithPoliceCar)
        .method("Move", &CharterScript::Move);
}

void CharterScript::Start() {
    // Start rebuilds the list and the index, so values bound from the scene for either are
    // discarded.
    Targets.clear();
    counter = 0;
    if (!pathsGiven) return faults_.notSet(*this, pathsGiven);
    for (host::Transform* child : pathsGiven->transform().children())
        Targets.push_back(child->object().ref());
    if (Targets.empty())
        faults_.report(*this, "pathsGiven",
                       "'" + pathsGiven->path() + "' has no children to walk to");
}

void CharterScript::Update() {
    Move();
}

host::Object* CharterScript::currentTarget() {
    if (Targets.empty()) return nullptr;  // reported at start
    // counter is a public bound field, so it is range-checked, negatives included, before it is
    // cast to an index.
    if (counter < 0 || static_cast<std::size_t>(counter) >= Targets.size()) {
        faults_.report(*this, "counter",
                       std::to_string(counter) + " is outside Targets (" +
                           std::to_string(Targets.size()) + " way-points)");
        return nullptr;
    }
    host::Object* t = Targets[static_cast<std::size_t>(counter)].get();
    if (!t) faults_.report(*this, "Targets", "way-point " + std::to_string(counter) + " is gone");
    return t;
}

void CharterScript::Move() {
    if (isCollideWithPoliceCar) return;
    host::Object* target = currentTarget();
    if (!target) return;

    const host::Vector3 t = target->transform().position();
    host::Vector3 at = transform().position();
    // True only if the walker has already turned to this way-point and its transform is unchanged
    // since the last Move; a push or teleport from elsewhere changes the version and forces a new
    // turn.
    const bool onCourse = target == facedTarget_ && transform().version() == movedVersion_;
    const host::Vector3 gap = t - at;
    // A negative speed counts as zero: the walker stays put instead of backing away.
    const float step = std::max(speed, 0.0f) * host::time().deltaTime;
    const float left = gap.magnitude();
    // Landing exactly on the way-point prevents overshoot: with a step of 0.1, a gap of 0.5 is
    // covered by a fifth, while a gap of 0.08 ends on the point.
    at = (left <= step || left < 1e-6f) ? t : at + gap * (step / left);
    transform().setPosition(at);

    // Face the way-point at our own height, so that slopes never tilt the walker.
    const host::Vector3 facing{t.x, at.y, t.z};
    // Directly above, below or on the way-point there is no level direction to face, so the old
    // heading stays and facedTarget_ is left alone.
    if (!onCourse && host::distance(facing, at) > 1e-5f) {
        transform().lookAt(facing);
        facedTarget_ = target;
    }
    // Taken after both the move and the turn, so the walker's own changes do not count as outside
    // ones next time.
    movedVersion_ = transform().version();

    if (host::distance(at, t) < kArrival) {
        // With 4 way-points, arriving at index 3 sets isComplete and keeps counter; the next Move,
        // still within kArrival, clears the flag and returns counter to 0.
        if (isComplete) {
            isComplete = false;
            counter = 0;
        } else if (static_cast<std::size_t>(counter) + 1 == Targets.size()) {
            isComplete = true;
        } else {
            ++counter;
        }
    }
}
