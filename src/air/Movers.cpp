// Bullet lifetime and flight, homing and ground following.
#include "air/Movers.h"

#include "host/core/Math.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"

// These movers write their transforms directly each frame, with no rigid body involved. The bullet
// ages in real time but moves in game time; the two followers read their target's position anew on
// each update and stand still without one.
HOST_REGISTER_COMPONENT(Bullet, "Bullet");
HOST_REGISTER_COMPONENT(enem, "enem");
HOST_REGISTER_COMPONENT(targetflow, "targetflow");

void Bullet::bind(host::Binder<Bullet>& b) {
    b.field("startTime", &Bullet::startTime);
}

void Bullet::Start() {
    // Replaces any value the scene bound to this field.
    startTime = static_cast<float>(host::time().realtimeSinceStartup);
}

void Bullet::Update() {
    const host::Time& t = host::time();
    if (t.realtimeSinceStartup - startTime >= kLifetime) {
        scene().destroy(object());
        return;
    }
    // At normal time scale a bullet covers about 1.6 units in its 2 s; in a pause it stands still
    // yet still expires.
    transform().translate(host::Vector3::forward() * (kSpeed * t.deltaTime), host::Space::Self);
}

void enem::bind(host::Binder<enem>& b) {
    b.field("Target", &enem::Target);
}

void enem::Update() {
    if (!Target) {
        // A target that was there and went (a plane blown up) leaves the mover standing.
        if (!hadTarget_) faults_.notSet(*this, "Target");
        return;
    }
    hadTarget_ = true;
    const host::Vector3 from = transform().position();
    const host::Vector3 to = Target->transform().position();
    const host::Vector3 gap = to - from;
    const float length = gap.magnitude();
    const float step = kSpeed * host::time().deltaTime;
    // Landing exactly on the target prevents overshoot and keeps a zero length out of the division
    // below. With a gap of 5 and a step of 0.02, the mover covers 0.004 of the gap.
    if (length <= step || length <= 0) {
        transform().setPosition(to);
        return;
    }
    transform().setPosition(from + gap * (step / length));
}

void targetflow::bind(host::Binder<targetflow>& b) {
    b.field("target", &targetflow::target);
}

void targetflow::Update() {
    if (!target) {
        if (!hadTarget_) faults_.notSet(*this, "target");
        return;
    }
    hadTarget_ = true;
    const host::Vector3 at = target->transform().position();
    transform().setPosition({at.x, transform().position().y, at.z});
}
