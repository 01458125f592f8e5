// The driven vehicle's engine note, tyre screech and crashes.
#include "packages/vehicle/VehicleSound.h"

#include <algorithm>
#include <cmath>

#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/input/Input.h"
#include "host/physics/Physics.h"
#include "host/physics/Rigidbody.h"
#include "packages/vehicle/VehicleDrive.h"

namespace vehicle {

// Plays a vehicle's engine loop, tyre screech, horn and crash, with driven() as the gate before
// them all. Update() splits the velocity into forward and sideways speed, takes the pedals from
// the VehicleDrive beside it or else the throttle field, and feeds engineNote() and screeches(),
// which depend only on their arguments and the tuning fields. The loops are started and stopped on
// their own sources, while horn and crash are one-shots sharing the impacts source.
HOST_REGISTER_COMPONENT(VehicleSound, "VehicleSound");
HOST_REGISTER_COMPONENT(HornButton, "HornButton");

void HornButton::bind(host::Binder<HornButton>& b) {
    b.method("press", &HornButton::press);
}

void HornButton::press() {
    VehicleSound::honkDriven(scene());
}

void VehicleSound::honk() {
    // honkDriven() finds components whether enabled or not, and driven() is true without a
    // VehicleDrive, so the enabled test is needed here.
    if (impacts && horn && isActiveAndEnabled() && driven()) impacts->playOneShot(horn);
}

void VehicleSound::honkDriven(host::Scene& scene) {
    for (host::Object* o : scene.allObjects())
        if (auto* sound = o->getComponent<VehicleSound>()) sound->honk();
}

void VehicleSound::bind(host::Binder<VehicleSound>& b) {
    b.field("engine", &VehicleSound::engine)
        .field("tyres", &VehicleSound::tyres)
        .field("impacts", &VehicleSound::impacts)
        .field("crash", &VehicleSound::crash)
        .field("horn", &VehicleSound::horn)
        .field("fullSpeed", &VehicleSound::fullSpeed)
        .field("idlePitch", &VehicleSound::idlePitch)
        .field("topPitch", &VehicleSound::topPitch)
        .field("throttlePitch", &VehicleSound::throttlePitch)
        .field("idleVolume", &VehicleSound::idleVolume)
        .field("topVolume", &VehicleSound::topVolume)
        .field("throttleVolume", &VehicleSound::throttleVolume)
        .field("slideSpeed", &VehicleSound::slideSpeed)
        .field("brakeSpeed", &VehicleSound::brakeSpeed)
        .field("crashSpeed", &VehicleSound::crashSpeed)
        .field("loudCrashSpeed", &VehicleSound::loudCrashSpeed)
        .field("throttle", &VehicleSound::throttle);
}

EngineNote VehicleSound::engineNote(float speed, float throttleHeld) const {
    // A fullSpeed of zero or less counts as full speed and avoids the division. By default, 10 m/s
    // is a share of 0.5: pitch 1.1 and volume 0.475, or 1.25 and 0.625 with full throttle. Volume
    // is clamped, pitch is not.
    const float share = fullSpeed > 0 ? std::clamp(std::fabs(speed) / fullSpeed, 0.0f, 1.0f) : 1;
    const float t = std::clamp(throttleHeld, 0.0f, 1.0f);
    return {
        idlePitch + (topPitch - idlePitch) * share + throttlePitch * t,
        std::clamp(idleVolume + (topVolume - idleVolume) * share + throttleVolume * t, 0.0f, 1.0f)};
}

float VehicleSound::crashVolume(float impactSpeed) const {
    // Written as a negation so that a speed that is not a number is silent too.
    if (!(impactSpeed >= crashSpeed)) return 0;
    // Equal or reversed thresholds leave no range to scale over. Otherwise, by default, 1.5 gives
    // 0.2, 6.75 gives 0.6 and 12 gives 1.
    if (loudCrashSpeed <= crashSpeed) return 1;
    // A knock just over the threshold is still heard.
    return std::clamp(0.2f + 0.8f * (impactSpeed - crashSpeed) / (loudCrashSpeed - crashSpeed),
                      0.0f, 1.0f);
}

bool VehicleSound::screeches(float sideways, float forward, bool braking, bool handbrake) const {
    // A slide screeches with no pedal held. The pedals matter only below slideSpeed, and then
    // forward speed counts in either direction.
    if (std::fabs(sideways) >= slideSpeed) return true;
    return (braking || handbrake) && std::fabs(forward) >= brakeSpeed;
}

bool VehicleSound::driven() const {
    const VehicleDrive* drive = object().getComponent<VehicleDrive>();
    if (!drive) return true;
    return drive->isActiveAndEnabled() && drive->underControl();
}

void VehicleSound::silence() {
    if (engine && engine->isPlaying()) engine->stop();
    if (tyres && tyres->isPlaying()) tyres->stop();
}

void VehicleSound::OnDisable() {
    silence();
}

void VehicleSound::Update() {
    // Stops loops still running from when the vehicle was driven, and leaves before the horn key
    // is read.
    if (!driven()) return silence();
    if (host::input().getKeyDown("h")) honk();
    const host::Rigidbody* body = object().getComponent<host::Rigidbody>();
    const host::Vector3 velocity = body ? body->velocity() : host::Vector3{};
    const float forward = host::dot(velocity, transform().forward());
    const float sideways = host::dot(velocity, transform().right());

    float held = throttle;
    bool braking = false, handbrake = false;
    if (const VehicleDrive* drive = object().getComponent<VehicleDrive>()) {
        const DriveInput in = drive->frameInput();
        // The brake pedal counts as throttle once it reverses: at -3 m/s the engine revs and
        // braking is false, while at 3 m/s it is a true brake and the engine drops to no throttle
        // unless race is held too.
        held = in.race || (in.brake && forward < VehicleDrive::kStandstill) ? 1.0f : 0.0f;
        braking = in.brake && forward >= VehicleDrive::kStandstill;
        handbrake = in.handbrake;
    }

    if (engine) {
        const EngineNote note = engineNote(velocity.magnitude(), held);
        engine->pitch = note.pitch;
        engine->volume = note.volume;
        // A source waiting to start is tested separately, or play() would be called again each
        // frame until it began.
        if (!engine->isPlaying() && !engine->isWaitingToPlay()) engine->play();
    }
    if (tyres) {
        const bool screech = screeches(sideways, forward, braking, handbrake);
        if (screech && !tyres->isPlaying()) tyres->play();
        if (!screech && tyres->isPlaying()) tyres->stop();
    }
}

void VehicleSound::OnCollisionEnter(const host::Collision& collision) {
    if (!impacts || !crash || !driven()) return;
    // Driving along the road is not a crash.
    if (collision.tag == "Ground") return;
    // The whole relative speed counts, not just the part into the surface: a scrape at 10 m/s is
    // as loud as a head-on knock, about 0.85 by default.
    const float volume = crashVolume(collision.relativeVelocity.magnitude());
    if (volume > 0) impacts->playOneShot(crash, volume);
}

}  // namespace vehicle
