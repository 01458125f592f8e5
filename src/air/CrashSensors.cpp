// The crash-sensor test, the explosion and the delayed failure dialog.
#include "air/CrashSensors.h"

#include <string>

#include "air/AirEndings.h"
#include "flow/GameDialogs.h"
#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/core/Random.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"

// Each frame a sensor casts one ray, and a hit on an object tagged "crash" starts the crash: the
// sensor marks itself fired, freezes the fighter, spawns the explosion, hides parts of the plane
// and starts the delayed failure sequence. Sensors hold no common state; they recognise a shared
// crash by searching the scene for a fired sensor with the same `fighter`. An unset reference or
// absent part is reported and its step skipped, while the failure sequence still starts.
HOST_REGISTER_COMPONENT(frontRaycast, "frontRaycast");
HOST_REGISTER_COMPONENT(leftRaycast, "leftRaycast");
HOST_REGISTER_COMPONENT(rightRaycast, "rightRaycast");
HOST_REGISTER_COMPONENT(topRaycas, "topRaycas");
HOST_REGISTER_COMPONENT(bottomRaycast, "bottomRaycast");

namespace {

// The fighter's children hidden by the crash, by position: the scene orders them so.
constexpr std::size_t kHiddenParts[] = {2, 3};
constexpr float kFailWait = 1;
constexpr int kSpinMin = 100, kSpinMax = 2000;  // the upper bound is excluded

}  // namespace

void CrashSensor::Start() {
    if (reach_.logs) host::debugLog("front sensor watching");
}

// Uses the sensor's own axes, so the ray turns with the sensor although its origin offset does
// not. Left and down are the negated right and up axes.
host::Vector3 CrashSensor::direction() const {
    switch (reach_.axis) {
        case Axis::Forward:
            return transform().forward();
        case Axis::Left:
            return -transform().right();
        case Axis::Right:
            return transform().right();
        case Axis::Up:
            return transform().up();
        case Axis::Down:
            return -transform().up();
    }
    return transform().forward();
}

void CrashSensor::Update() {
    hit = {};
    const host::Vector3 origin = transform().position() + frontoffSets;
    if (!host::Physics::raycast(scene(), origin, direction(), hit, reach_.length)) return;
    const host::Object* met = hit.object();
    if (!met || met->tag != "crash") return;
    // Asked only after the tag matches, so the scene search is not paid for on frames without an
    // obstacle.
    if (fighterCrashed()) return;
    if (reach_.logs) host::debugLog("front sensor crash: " + met->name);
    fire();
}

// The own flag comes first and also covers a sensor without a fighter, which cannot be matched to
// others and so answers for itself alone. The cast to the base class finds all the sensor kinds.
bool CrashSensor::fighterCrashed() const {
    if (fired_) return true;
    const host::Object* plane = fighter.get();
    if (!plane) return false;
    for (host::Component* c : scene().componentsInOrder()) {
        auto* other = dynamic_cast<CrashSensor*>(c);
        if (other && other->fired_ && other->fighter.get() == plane) return true;
    }
    return false;
}

// The flag is set before anything else, so the other sensors of this fighter already see the crash
// when their own updates run. The freeze must precede Dead(), whose explosion copies the body's
// velocity as the freeze leaves it.
void CrashSensor::fire() {
    fired_ = true;
    freezeFighter();
    Dead();
    StartCoroutine(Dai_Fail());
}

void CrashSensor::freezeFighter() {
    if (!fighter) return;  // reported by Dead
    auto* body = fighter->getComponent<host::Rigidbody>();
    if (!body)
        return faults_.report(*this, "fighter",
                              "'" + fighter->path() + "' has no Rigidbody to freeze");
    // FlightControl tests this same flag and stops steering once it is set.
    body->isKinematic = true;
}

// Also bound by name, so it can run without fire(): it then explodes and hides parts but neither
// freezes the plane nor starts the failure sequence.
void CrashSensor::Dead() {
    host::Object* plane = fighter.get();
    if (!plane) return faults_.notSet(*this, "fighter");
    spawnEffect(*plane);
    hideParts(*plane);
}

void CrashSensor::spawnEffect(host::Object& plane) {
    if (!Effect) return faults_.report(*this, Effect, "is not set; the crash has no explosion");
    const host::Transform& at = plane.transform();
    host::Object& copy = scene().instantiate(*Effect, at.position(), at.rotation());
    // The template is usually an inactive object of the scene: the copy goes off visibly, and
    // its body joins the world before it is set spinning.
    copy.setActive(true);
    auto* from = plane.getComponent<host::Rigidbody>();
    auto* to = copy.getComponent<host::Rigidbody>();
    // Without a body on both sides the explosion still shows; it just gets no velocity or spin.
    if (!from || !to) return;
    // Read after the freeze, as the crash leaves it.
    to->setVelocity(from->velocity());
    // The random angles give both the axis and part of the size of the torque: angles (10, 0, 0)
    // with strength 100 make (1000, 0, 0).
    const host::Vector3 angles = host::random().rotation().eulerAngles();
    const int strength = host::random().range(kSpinMin, kSpinMax);
    to->addTorque(angles * static_cast<float>(strength), host::ForceMode::Force);
}

void CrashSensor::hideParts(host::Object& plane) {
    // Indices count from zero: with three children, index 2 is hidden and index 3 goes to the
    // fault report.
    for (std::size_t index : kHiddenParts) {
        host::Transform* part = plane.transform().child(index);
        if (!part) {
            faults_.report(*this, "fighter",
                           "'" + plane.path() + "' has no child " + std::to_string(index) +
                               " to hide (it needs at least four children)");
            continue;
        }
        part->object().setActive(false);
    }
}

host::Routine CrashSensor::Dai_Fail() {
    co_await host::Wait(kFailWait);
    // Time stops even when no dialog host is found, so the level does not run on after a crash.
    host::time().timeScale = 0;
    if (GameDialogs* dialogs = air::dialogHost(*this, faults_)) dialogs->Dia_Failed();
}
