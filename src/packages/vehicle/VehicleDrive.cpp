// The drivable vehicle: pedals and steering onto the wheel colliders, and the shared values.
#include "packages/vehicle/VehicleDrive.h"

#include <algorithm>
#include <cmath>

#include "host/core/Object.h"
#include "host/core/SceneFault.h"
#include "host/core/Time.h"
#include "host/input/Input.h"
#include "host/render/ParticleEmitter.h"

namespace vehicle {

// Turns the held controls into motor torque, brake torque and steering angle on the wheel
// colliders, frame by frame. Update() reads the input and keeps it with its frame number for
// frameInput(); updateEngine() then moves the steering angle towards its target, sets the wheels
// and refreshes two static values shared by all vehicles. Those statics belong to the vehicle that
// last updated under control, known by its serial number. Driver settings are fetched afresh
// through an installed function.
float VehicleDrive::speedValue = 0;
bool VehicleDrive::wheelsTurning = false;

namespace {

// The vehicle that last updated while its buttons were shown. Only it writes the shared
// values, so a parked vehicle with hidden buttons cannot overwrite what the driven one set,
// and the driven one keeps them current after its buttons are hidden (a level's end).
std::uint64_t driverSerial = 0;
// Starts at 1, so no vehicle that has woken matches the 0 that driverSerial holds while nobody has
// driven.
std::uint64_t nextSerial = 1;

// Speeds are computed in metres per second but the top speeds are set in km/h: 10 m/s is 36 km/h.
constexpr float kMsToKmh = 3.6f;

DriverSettingsSource settingsSource = nullptr;

}  // namespace

// A reading of 0.25 gives 0.5, and 0.5 or more gives full lock. The dead zone is not subtracted,
// so steering starts at 0.05 / 0.5 = 0.1 rather than growing from 0.
float tiltSteering(float sideways) {
    if (std::abs(sideways) < VehicleDrive::kTiltDeadZone) return 0;
    return std::clamp(sideways / VehicleDrive::kTiltFullLock, -1.0f, 1.0f);
}

void setDriverSettingsSource(DriverSettingsSource source) {
    settingsSource = source;
}

DriverSettings driverSettings() {
    return settingsSource ? settingsSource() : DriverSettings{};
}

// nextSerial is not in this list, so its count runs on and a serial already given to a vehicle is
// not handed out twice.
HOST_PROCESS_STATE(VehicleDrive::speedValue = 0; VehicleDrive::wheelsTurning = false;
                   driverSerial = 0);

HOST_REGISTER_COMPONENT(VehicleDrive, "VehicleDrive");

void VehicleDrive::bind(host::Binder<VehicleDrive>& b) {
    b.field("buttons", &VehicleDrive::buttons)
        .field("frontWheels", &VehicleDrive::frontWheels)
        .field("rearWheels", &VehicleDrive::rearWheels)
        .field("drive", &VehicleDrive::drive)
        .field("motorTorque", &VehicleDrive::motorTorque)
        .field("reverseTorque", &VehicleDrive::reverseTorque)
        .field("brakeTorque", &VehicleDrive::brakeTorque)
        .field("handbrakeTorque", &VehicleDrive::handbrakeTorque)
        .field("coastBrakeTorque", &VehicleDrive::coastBrakeTorque)
        .field("maxSteerAngle", &VehicleDrive::maxSteerAngle)
        .field("steerSpeed", &VehicleDrive::steerSpeed)
        .field("topSpeed", &VehicleDrive::topSpeed)
        .field("topReverseSpeed", &VehicleDrive::topReverseSpeed);
}

// Only reports what is missing and stops nothing: the later methods test the body, the buttons and
// each wheel slot again for themselves.
void VehicleDrive::Awake() {
    serial_ = nextSerial++;
    if (!object().getComponent<host::Rigidbody>())
        host::reportSceneFault(
            *this, "", "needs a Rigidbody on its object; the vehicle will not drive", "vehicle");
    if (!buttons)
        host::reportSceneFault(*this, "buttons", "is empty; the vehicle takes no input", "vehicle");
    if (frontWheels.empty() && rearWheels.empty())
        host::reportSceneFault(*this, "frontWheels",
                               "no wheels in frontWheels or rearWheels; the vehicle will not drive",
                               "vehicle");
    auto checkList = [this](const std::vector<host::Ref<host::WheelCollider>>& list) {
        // The name is found from the address of the list, so the lambda must take the member
        // itself by reference; a copy would have another address. The slot's index is appended to
        // it, as in "rearWheels/1".
        const std::string& field = host::boundFieldName(*this, &list);
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!list[i])
                host::reportSceneFault(*this, field + "/" + std::to_string(i), "is empty",
                                       "vehicle");
    };
    checkList(frontWheels);
    checkList(rearWheels);
}

bool VehicleDrive::underControl() const {
    const VehicleButtons* b = buttons.get();
    return b && b->anyShown();
}

DriveInput VehicleDrive::readInput() const {
    DriveInput in;
    const VehicleButtons* b = buttons.get();
    if (!b) return in;
    in.race = b->held(Control::Race);
    in.brake = b->held(Control::Brake);
    in.handbrake = b->held(Control::Handbrake);
    in.steer = b->steering();
    // Tilt adds to the buttons instead of competing with them: left held (-1) with a tilt of 0.4
    // gives -0.6, and right held with the same tilt stays at 1.
    if (driverSettings().tilt && b->steeringShown())
        in.steer = std::clamp(in.steer + tiltSteering(host::input().acceleration().x), -1.0f, 1.0f);
    return in;
}

// Only the part of the velocity along the vehicle's nose counts, so a pure sideways slide reads as
// 0, as does a vehicle without a body.
float VehicleDrive::forwardSpeed() const {
    const host::Rigidbody* body = object().getComponent<host::Rigidbody>();
    return body ? host::dot(body->velocity(), transform().forward()) : 0.0f;
}

// inputFrame_ starts at the largest value, so before the first Update() this reads live. Such a
// reading is not stored.
DriveInput VehicleDrive::frameInput() const {
    return inputFrame_ == host::time().frameCount ? input_ : readInput();
}

void VehicleDrive::Update() {
    const DriveInput in = input_ = readInput();
    inputFrame_ = host::time().frameCount;
    const float dt = host::time().deltaTime;
    // Runs with the buttons hidden too: the input is then all released, so the wheels straighten
    // and get the coasting brake.
    updateEngine(in, dt);
    if (underControl()) puffExhaust(in.race, dt);
}

// Small grey puffs from behind the rear wheels, more with the race button held. Drawing only.
void VehicleDrive::puffExhaust(bool racing, float dt) {
    host::Vector3 rear;
    int wheels = 0;
    for (const auto& w : rearWheels)
        if (const host::WheelCollider* wheel = w.get())
            rear += wheel->transform().position(), ++wheels;
    // Guards the division by the wheel count in the average below.
    if (wheels == 0) return;
    // Fractions of a puff carry over between frames. At 0.02 s a frame with race held, 0.28 is
    // added each time; the fourth frame reaches 1.12, emits one puff and keeps 0.12. Rounding down
    // without the carry would emit none at this rate.
    exhaustOwed_ += (racing ? 14.0f : 4.0f) * dt;
    const int puffs = int(exhaustOwed_);
    if (puffs == 0) return;
    exhaustOwed_ -= float(puffs);
    const host::Transform& t = transform();
    const host::Vector3 back = -t.forward();
    const host::Vector3 pipe = rear * (1.0f / float(wheels)) + back * 0.9f + t.right() * 0.3f;
    host::ParticleLook puff;
    puff.shape = host::PrimitiveShape::Sphere;
    puff.lifetime.value = 0.6f;
    puff.speed = 1.2f;
    puff.spread = 20;
    puff.gravity = -0.8f;  // warm: it rises
    puff.startColor = {0.42f, 0.42f, 0.44f, 1};
    puff.endColor = {0.72f, 0.72f, 0.74f, 1};
    // Shrinking as it lightens: the puff thins out rather than piling up behind the car.
    puff.startSize = 0.16f;
    puff.endSize = 0.05f;
    host::emitParticles(scene(), puff, pipe, back + host::Vector3{0, 0.3f, 0}, puffs);
}

void VehicleDrive::updateEngine(const DriveInput& in, float dt) {
    // updateSharedValues() uses the body without testing it, so this return must stay ahead of
    // that call.
    if (!object().getComponent<host::Rigidbody>()) return;
    const DriverSettings settings = driverSettings();
    // With a maxSteerAngle of 30, a scale of 1.2 gives 36 degrees and a scale of 2 is cut from 60
    // to 45. A vehicle whose own angle exceeds kMaxLock keeps that angle as its cap, and a
    // negative scale counts as 0.
    const float lock = std::min(maxSteerAngle * std::max(settings.steerScale, 0.0f),
                                std::max(maxSteerAngle, kMaxLock));
    const float target = std::clamp(in.steer, -1.0f, 1.0f) * lock;
    // A speed of zero or less means no easing. It also keeps a negative step from the clamp below,
    // whose lower bound must not exceed the upper.
    if (steerSpeed <= 0) {
        steer_ = target;
    } else {
        // At 120 degrees per second and 0.02 s the angle moves at most 2.4 degrees. The last step
        // is only the remaining difference, so it lands on the target without swinging past.
        const float step = steerSpeed * dt;
        steer_ += std::clamp(target - steer_, -step, step);
    }
    applyWheels(in, settings);
    updateSharedValues(in, underControl());
}

void VehicleDrive::applyWheels(const DriveInput& in, const DriverSettings& settings) {
    const float v = forwardSpeed();
    // Both stay 0 when a pedal is held at its speed limit: at 25 m/s, 25 * 3.6 = 90 is not below a
    // topSpeed of 90, so the vehicle rolls on with neither push nor brake.
    float motor = 0, brake = 0;
    if (in.race && in.brake) {
        brake = brakeTorque;
    } else if (in.race) {
        // Rolling backwards, race first stops the vehicle.
        if (v < -kStandstill)
            brake = brakeTorque;
        else if (v * kMsToKmh < topSpeed)
            motor = motorTorque;
    } else if (in.brake) {
        // The sign and size of the speed decide what the pedal means: at 3 m/s it brakes, at 0.5
        // or less it drives backwards.
        if (v > kStandstill)
            brake = brakeTorque;
        else if (-v * kMsToKmh < topReverseSpeed)
            motor = -reverseTorque;
    } else {
        brake = coastBrakeTorque;
    }

    // Slots are counted, empty ones included. The setting can only widen the drive to all wheels;
    // on any other count the vehicle's own choice stands.
    const bool fourWheeled = frontWheels.size() + rearWheels.size() == 4;
    const DriveWheels driven = settings.fourWheelDrive && fourWheeled ? DriveWheels::All : drive;
    const bool frontDriven = driven != DriveWheels::Rear;
    const bool rearDriven = driven != DriveWheels::Front;
    for (const auto& w : frontWheels) {
        if (!w) continue;
        w->motorTorque = frontDriven ? motor : 0;
        w->brakeTorque = brake;
        w->steerAngle = steer_;
    }
    for (const auto& w : rearWheels) {
        if (!w) continue;
        // The handbrake locks the rear wheels, whatever the engine does.
        w->motorTorque = rearDriven && !in.handbrake ? motor : 0;
        // The stronger brake wins, they do not add up: 3000 with a handbrake of 6000 gives 6000.
        w->brakeTorque = in.handbrake ? std::max(brake, handbrakeTorque) : brake;
    }
}

void VehicleDrive::updateSharedValues(const DriveInput& in, bool controlled) {
    // A vehicle without shown buttons may write only if it was the last one driven. When several
    // are under control, the last to update takes over.
    if (!controlled && serial_ != driverSerial) return;
    if (controlled) driverSerial = serial_;
    const host::Rigidbody* body = object().getComponent<host::Rigidbody>();
    speedValue = 3 * body->velocity().magnitude();
    // Above 5 with no pedal held the flag keeps its state, so wheels go on turning while coasting
    // down to about 1.7 m/s, yet a vehicle merely pushed does not set it.
    if (in.race || in.brake)
        wheelsTurning = true;
    else if (speedValue <= 5)
        wheelsTurning = false;
}

// Only the torques are replaced. steer_ and the wheels' angle stay, so steering resumes from there
// when the vehicle is enabled again.
void VehicleDrive::OnDisable() {
    // Left alone, the wheels would keep the last torques: the vehicle coasts instead.
    auto release = [this](const std::vector<host::Ref<host::WheelCollider>>& list) {
        for (const auto& w : list) {
            if (!w) continue;
            w->motorTorque = 0;
            w->brakeTorque = coastBrakeTorque;
        }
    };
    release(frontWheels);
    release(rearWheels);
}

}  // namespace vehicle
