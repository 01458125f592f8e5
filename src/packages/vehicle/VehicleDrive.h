// A drivable vehicle on wheel colliders, driven by its set of on-screen buttons (and the arrow
// keys and space while those buttons are shown). Race drives forward, brake brakes and, once
// the vehicle stands, reverses; the handbrake locks the rear wheels; left and right turn the
// front wheels towards the steering limit at the steer speed. Sits on the object with the
// vehicle's Rigidbody.
//
// It also keeps the two values the cosmetic tyre spinners read: the speed value and the
// wheels-turning flag (see speedValue and wheelsTurning).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/core/Behaviour.h"
#include "host/core/EnumCodec.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/physics/Rigidbody.h"
#include "host/physics/WheelCollider.h"
#include "packages/vehicle/VehicleButtons.h"

namespace vehicle {

enum class DriveWheels { Rear, Front, All };
inline constexpr host::EnumNames<DriveWheels, 3> kDriveWheelsNames{{
    {DriveWheels::Rear, "rear"},
    {DriveWheels::Front, "front"},
    {DriveWheels::All, "all"},
}};

// How the player likes to drive, from the game's settings screen. The package knows no
// settings of its own: the game installs a source (setDriverSettingsSource) and every vehicle
// reads it each frame, so a change applies at once.
struct DriverSettings {
    float steerScale = 1;         // times maxSteerAngle at full lock (kept within kMaxLock)
    bool fourWheelDrive = false;  // a vehicle on exactly four wheels drives all four
    bool tilt = false;            // the device's tilt steers, besides the left and right buttons
    bool wheel = false;           // an on-screen steering wheel stands in for left and right
};
using DriverSettingsSource = DriverSettings (*)();
void setDriverSettingsSource(DriverSettingsSource source);
// The source's settings, or the defaults without one.
DriverSettings driverSettings();

// What the buttons ask of the vehicle this frame.
struct DriveInput {
    bool race = false, brake = false, handbrake = false;
    float steer = 0;  // -1 full left .. 1 full right
};

class VehicleDrive : public host::Behaviour {
  public:
    host::Ref<VehicleButtons> buttons;
    std::vector<host::Ref<host::WheelCollider>> frontWheels;  // steer
    std::vector<host::Ref<host::WheelCollider>> rearWheels;   // take the handbrake
    DriveWheels drive = DriveWheels::Rear;                    // which wheels the engine turns

    float motorTorque = 1200;      // newton-metres on each driven wheel, race held
    float reverseTorque = 600;     // the same, reversing on the brake button
    float brakeTorque = 3000;      // newton-metres on every wheel
    float handbrakeTorque = 6000;  // newton-metres on the rear wheels
    float coastBrakeTorque = 40;   // rolling resistance on every wheel with no pedal held
    float maxSteerAngle = 30;      // degrees
    float steerSpeed = 120;        // degrees per second towards the wanted angle
    float topSpeed = 90;           // km/h forward; the engine stops pushing beyond it
    float topReverseSpeed = 20;    // km/h backward

    // Three times the length of the driven vehicle's velocity (metres per second), set each
    // time the vehicle updates its engine.
    static float speedValue;
    // Set while race or brake is held; cleared once neither is held and the speed value is at
    // most 5.
    static bool wheelsTurning;

    // Below this speed (metres per second) the brake button reverses and race stops braking.
    static constexpr float kStandstill = 0.5f;
    // However sensitive the steering is set, the front wheels turn at most this far (degrees).
    static constexpr float kMaxLock = 45;
    // Sideways acceleration (in g, the accelerometer's x) that steers to full lock when
    // tilting; below kTiltDeadZone the wheels stay straight.
    static constexpr float kTiltFullLock = 0.5f;
    static constexpr float kTiltDeadZone = 0.05f;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // What its buttons (and keys, pad and tilt) ask for now.
    DriveInput readInput() const;
    // What the vehicle drove by this frame: the input its Update read, or read now when it has
    // not updated yet this frame (so the engine note hears the pedals the wheels got).
    DriveInput frameInput() const;
    // Drives the wheels for one frame of `dt` seconds and updates the shared values.
    void updateEngine(const DriveInput& in, float dt);

    float steerAngle() const { return steer_; }
    // Metres per second along the vehicle's forward axis (negative when reversing).
    float forwardSpeed() const;
    // At least one of its buttons is shown: the player is driving this vehicle.
    bool underControl() const;

    static void bind(host::Binder<VehicleDrive>& b);

  private:
    void applyWheels(const DriveInput& in, const DriverSettings& settings);
    void updateSharedValues(const DriveInput& in, bool controlled);
    void puffExhaust(bool racing, float dt);

    float steer_ = 0;
    DriveInput input_;                  // read by the last Update
    std::uint64_t inputFrame_ = ~0ull;  // the frame of that Update
    std::uint64_t serial_ = 0;
    float exhaustOwed_ = 0;  // puffs due but not yet emitted
};

// -1 .. 1 from the accelerometer's sideways reading (in g), as tilt steering turns the wheels.
float tiltSteering(float sideways);

}  // namespace vehicle

template <>
struct host::FieldCodec<vehicle::DriveWheels>
    : host::EnumCodec<vehicle::DriveWheels, vehicle::kDriveWheelsNames> {};
