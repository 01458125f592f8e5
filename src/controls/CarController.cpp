// The touch-pad car's start-up and frame steps. Scene references left empty are reported once
// and the step that needs them is skipped.
#include "controls/CarController.h"

#include <memory>
#include <string>

#include "controls/DrivingSettings.h"
#include "common/PrefKeys.h"
#include "flow/TimeController.h"
#include "flow/Utilsss.h"
#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"
#include "host/input/Input.h"
#include "host/physics/Physics.h"
#include "host/prefs/Prefs.h"
#include "host/render/SpriteRenderer.h"

// Runs one car from pads that are found by raycast. Each frame that passes the gate clears the
// previous frame's power and brake, lets touch or mouse input set the shared gas and brake
// latches, turns those latches into power and brake, and only then writes steering and torque to
// the wheel colliders. The latches outlast a frame, while power and brake are rebuilt each time.
// Steering arrives through the steer member, written from outside or overwritten here by tilt.
// Start must come first, since it finds the body, picks the input mode and computes the divider.
HOST_REGISTER_COMPONENT(CarController, "CarController");
HOST_PROCESS_STATE(CarController::apply_gas = false; CarController::apply_brakes = false;
                   CarController::touchDown = false);

namespace {

// These three distances are measured in from the right screen edge and go through Utilsss::getX
// before use, so they are not raw pixels.
constexpr float kGasPadX = 70;
constexpr float kBrakePadX = 180;
constexpr float kGearPadX = 100;
constexpr float kPressedPadDegrees = 30;
// Shares of enginePower for gas, and of the body's mass for the two brake values. With a mass of
// 1000, a pressed brake gives a torque of 500 and a pause holds with 900.
constexpr float kGasShare = 0.6f;
constexpr float kBrakeShare = 0.5f;
constexpr float kPauseBrakeShare = 0.9f;
constexpr float kFullWheelTurn = 270;
// One revolution per minute is 360 degrees in 60 seconds, hence 6 degrees per second.
constexpr float kRpmToDegreesPerSecond = 6;
constexpr float kDiscTilt = 20;
// Pitch moves by a fixed amount per frame, not per second: climbing from 1.0 to 1.4 takes about 40
// frames and falling back about 20, so the time it takes depends on the frame rate.
constexpr float kPitchTop = 1.4f;
constexpr float kPitchIdle = 1.0f;
constexpr float kPitchRise = 0.01f;
constexpr float kPitchFall = 0.02f;
constexpr float kEngineStartDelay = 2;

bool isPhone(host::Platform p) {
    return p == host::Platform::Android || p == host::Platform::IPhone;
}

}  // namespace

// Each string is given separately from the member pointer beside it, so renaming a member does not
// change the name it is bound under.
void CarController::bind(host::Binder<CarController>& b) {
    b.field("wheels", &CarController::wheels)
        .field("frdisks", &CarController::frdisks)
        .field("tyre", &CarController::tyre)
        .field("Center_of_Mass", &CarController::Center_of_Mass)
        .field("Center_of_Mass_Break", &CarController::Center_of_Mass_Break)
        .field("enginePower", &CarController::enginePower)
        .field("GasPad", &CarController::GasPad)
        .field("BreakPad", &CarController::BreakPad)
        .field("GearPad", &CarController::GearPad)
        .field("joystick", &CarController::joystick)
        .field("gearForward", &CarController::gearForward)
        .field("gearReverse", &CarController::gearReverse)
        .field("joyForward", &CarController::joyForward)
        .field("joyReverse", &CarController::joyReverse)
        .field("hcamera", &CarController::hcamera)
        .field("cameraS", &CarController::cameraS)
        .field("inerCam", &CarController::inerCam)
        .field("hornButton", &CarController::hornButton)
        .field("hornSound", &CarController::hornSound)
        .field("sound_carIdle", &CarController::sound_carIdle)
        .field("isGameHasMoreTires", &CarController::isGameHasMoreTires);
    b.method("Default", &CarController::Default)
        .method("Pause", &CarController::Pause)
        .method("isGameStarted", &CarController::isGameStarted)
        .method("SoundStop", &CarController::SoundStop)
        .method("stopAllSounds", &CarController::stopAllSounds)
        .method("ApplyBreaks", &CarController::ApplyBreaks);
}

// ---- start-up ----------------------------------------------------------------------------

void CarController::Start() {
    isGameStart = true;
    body_ = object().refTo(object().getComponent<host::Rigidbody>());
    if (body_)
        body_->interpolation = host::RigidbodyInterpolation::Interpolate;
    else
        faults_.report(*this, "",
                       "needs a Rigidbody on its object; the car has no body to "
                       "brake or balance");
    setCentreOfMass(Center_of_Mass);
    isForwardGear = true;
    isjoystickup = true;
    // Both latches are static and outlive a single car, so clearing them here keeps a press left
    // over from an earlier car from driving this one.
    apply_gas = apply_brakes = false;
    mouseMode = host::input().platform() == host::Platform::Editor;
    placePads();
    readDivider();
    // Read once per start, unlike tilt, which Update asks for every frame; a changed four-wheel
    // preference reaches this car only when Start runs again.
    isFourWheelDrive = host::prefs().getInt(PrefKeys::fourwheeldrive, 0) == 1;
    startEngineSound();
}

// The pads keep their height and depth on screen; only their distance from the right edge
// follows the screen width.
void CarController::placePads() {
    if (!hcamera) return faults_.notSet(*this, hcamera);
    const float width = static_cast<float>(host::input().screenWidth());
    // The table holds references, so the check and the report below work on the member itself and
    // not on a copy.
    const struct {
        const host::Ref<host::Object>& pad;
        float fromRight;
    } pads[] = {{GasPad, kGasPadX}, {BreakPad, kBrakePadX}, {GearPad, kGearPadX}};
    for (const auto& p : pads) {
        if (!p.pad) {
            faults_.notSet(*this, p.pad);
            continue;
        }
        host::Transform& t = p.pad->transform();
        // The round trip through screen space replaces x alone; the kept z is the depth that
        // screenToWorldPoint needs to put the pad back at the same distance from the camera.
        host::Vector3 screen = hcamera->worldToScreenPoint(t.position());
        screen.x = width - Utilsss::getX(p.fromRight);
        t.setPosition(hcamera->screenToWorldPoint(screen));
    }
}

// A "steer" of 0 or less would make the wheel's divider infinite or turn the car the wrong
// way; such a value is taken as the default.
void CarController::readDivider() {
    int steerPref = host::prefs().getInt(PrefKeys::steer, PrefKeys::steerDefault);
    if (steerPref <= 0) {
        host::hostLog("prefs", std::string("CarController: preference \"") + PrefKeys::steer +
                                   "\" is " + std::to_string(steerPref) +
                                   ", not a positive angle; steering uses the default " +
                                   std::to_string(PrefKeys::steerDefault));
        steerPref = PrefKeys::steerDefault;
    }
    // The divider converts wheel turn into road-wheel angle. A preference of 30 gives 270 / 30 =
    // 9, so a full 270 degree turn steers 270 / 9 = 30 degrees. It is positive once this has run,
    // and Rotation treats a divider that is not positive as a car that has not started.
    divider = kFullWheelTurn / static_cast<float>(steerPref);
}

// Builds the looping engine source in code and hands it to the car's object. A missing clip is
// reported, but the source is attached all the same, so carIdle_audio is set either way.
void CarController::startEngineSound() {
    auto source = std::make_unique<host::AudioSource>();
    source->playOnAwake = false;
    source->clip = sound_carIdle;
    source->rolloff = host::Rolloff::Linear;
    source->volume = 1;
    source->loop = true;
    // Ownership moves to the object here and the unique_ptr is empty afterwards, so the rest of
    // the method works through the returned reference.
    auto& attached = static_cast<host::AudioSource&>(object().attach(std::move(source)));
    carIdle_audio = object().refTo(&attached);
    if (!sound_carIdle) faults_.notSet(*this, sound_carIdle);
    attached.playDelayed(kEngineStartDelay);
}

// ---- frame steps -------------------------------------------------------------------------

bool CarController::working() const {
    // The first two flags belong to this car, the TimeController ones are shared. All four must
    // agree before Update reads input or writes to the wheels.
    return isGameStart && !isPaused && !TimeController::isTimeOver && !TimeController::isGamePaused;
}

// The order matters: frameReset clears what input and drive then set, drive must precede
// applyTorques, and the steer angles must be written before turnDiscs reads them back.
void CarController::Update() {
    spinTyres();
    if (!working()) return;
    frameReset();
    if (mouseMode)
        mouseInput();
    else
        touchInput();
    drive();
    // Tilt steering, chosen on the settings screen, steers every car the player drives: here
    // the full tilt gives the wheel's full-turn angle.
    if (drivingSettings().tilt)
        steer = vehicle::tiltSteering(host::input().acceleration().x) * kFullWheelTurn / divider;
    // Steer is not cleared by frameReset, so the front pair keeps the last written angle until the
    // wheel or tilt writes a new one.
    host::WheelCollider* front[] = {GetCollider(0), GetCollider(1)};
    for (host::WheelCollider* w : front)
        if (w) w->steerAngle = steer;
    applyTorques();
    turnDiscs();
    if (isGameHasMoreTires) {
        spinTyre(4, 4);
        spinTyre(5, 5);
    }
}

// Every tyre follows wheel collider 0, also in frames the gate stops.
void CarController::spinTyres() {
    for (int i = 0; i < static_cast<int>(tyre.size()); ++i) spinTyre(i, 0);
}

void CarController::spinTyre(int tyreIndex, int wheelIndex) {
    host::Object* t = entry(tyre, tyreIndex);
    host::WheelCollider* w = GetCollider(wheelIndex);
    if (!t || !w) return;
    // At 300 rpm and a frame of 0.02 seconds this is 300 * 6 * 0.02 = 36 degrees.
    const float degrees = w->rpm() * kRpmToDegreesPerSecond * host::time().deltaTime;
    t->transform().rotate({degrees, 0, 0});
}

// Returns the car to its unpressed state, so drive only has to apply the pad that is held. This is
// also what undoes the braking centre of mass once the brake is let go.
void CarController::frameReset() {
    setCentreOfMass(Center_of_Mass);
    setPadRotation(GasPad, 0);
    setPadRotation(BreakPad, 0);
    power = 0;
    brake = 0;
    // On a phone, no touches means no pad is held, which also covers a finger lifted away from the
    // pads. The editor is left out because its brake is latched only on the frame the button goes
    // down; clearing it here would end the braking one frame later.
    if (host::input().touchCount() == 0 && isPhone(host::input().platform()))
        apply_gas = apply_brakes = false;
    touchDown = false;
}

void CarController::releasePads() {
    power = brake = 0;
    apply_gas = apply_brakes = false;
}

// Works in two passes: the first handles presses and releases one by one, the second asks whether
// a finger is on the gas pad now. The latch step then uses that answer, so it must come last.
void CarController::touchInput() {
    const host::Input& in = host::input();
    for (int i = 0; i < in.touchCount(); ++i) {
        const host::Touch& t = *in.getTouch(i);
        host::Object* hit = hitAt(t.position);
        if (!hit) continue;
        if (t.phase == host::TouchPhase::Began) touchBegan(hit);
        // The pad is looked up where the finger was lifted, and lifting from either pad releases
        // both latches.
        if (t.phase == host::TouchPhase::Ended && (GasPad == hit || BreakPad == hit)) releasePads();
    }
    // Recomputed from the positions of all current touches, so a finger that slides onto the gas
    // pad counts even though it began elsewhere.
    touchDown = false;
    for (int i = 0; i < in.touchCount(); ++i) {
        if (GasPad && hitAt(in.getTouch(i)->position) == GasPad.get()) {
            touchDown = true;
            break;
        }
    }
    gasLatch();
}

// The caller passes only a non-null hit, so a pad that compares equal to it is set and can be
// dereferenced. Gas and brake each clear the other's latch, and the later press wins.
void CarController::touchBegan(const host::Object* hit) {
    if (hornButton == hit && StartTheCar) playHorn();
    if (GasPad == hit) {
        apply_gas = true;
        apply_brakes = false;
    }
    if (BreakPad == hit) {
        apply_brakes = true;
        apply_gas = false;
    }
    if (joystick == hit) {
        auto* sr = joystick->getComponent<host::SpriteRenderer>();
        if (sr)
            sr->sprite = isjoystickup ? joyReverse : joyForward;
        else
            faults_.report(*this, "joystick", "has no SpriteRenderer to show its state");
        isjoystickup = !isjoystickup;
    }
    if (GearPad == hit) flipGear();
    if (cameraS == hit) toggleInteriorCamera();
}

// While the finger is on the gas pad the pitch climbs and gas is held on, even against a brake
// press; past the top pitch the latch lets go and a brake press holds.
void CarController::gasLatch() {
    // Without a playing engine sound the latch does nothing, and gas and brake follow the touch
    // events alone.
    host::AudioSource* engine = carIdle_audio.get();
    if (!engine || !engine->isPlaying()) return;
    if (touchDown) {
        if (engine->pitch <= kPitchTop) {
            engine->pitch += kPitchRise;
            apply_gas = true;
            apply_brakes = false;
        }
    } else if (engine->pitch >= kPitchIdle) {
        // The test allows exactly 1.0, so the pitch can settle just below idle: 1.0 drops to 0.98,
        // and after that this branch is skipped until the pitch has risen again.
        engine->pitch -= kPitchFall;
        power = brake = 0;
        apply_gas = false;
    }
}

void CarController::mouseInput() {
    const host::Input& in = host::input();
    if (host::Object* hit = hitAt(in.mousePosition())) {
        // Gas is taken every frame the button is held, while brake, camera and gear act only on
        // the frame it goes down; otherwise a held button would flip the gear or camera each
        // frame.
        if (in.getMouseButton()) {
            if (hornButton == hit && !EngineStart) playHorn();
            if (GasPad == hit) {
                apply_gas = true;
                apply_brakes = false;
                touchDown = true;
            }
        }
        if (in.getMouseButtonDown()) {
            if (BreakPad == hit) {
                host::debugLog(BreakPad->name);
                apply_brakes = true;
                apply_gas = false;
            }
            if (cameraS == hit) toggleInteriorCamera();
            if (GearPad == hit) {
                host::debugLog(GearPad->name);
                flipGear();
            }
        }
        if (in.getMouseButtonUp()) {
            host::Object* again = hitAt(in.mousePosition());
            if (again && (GasPad == again || BreakPad == again)) releasePads();
        }
    }
    // Runs even when the pointer hits nothing, so the pitch also falls while the mouse is away
    // from the pads.
    enginePitch();
}

// The mouse counterpart of gasLatch: it moves the pitch in the same steps but leaves the gas and
// brake latches alone.
void CarController::enginePitch() {
    host::AudioSource* engine = carIdle_audio.get();
    if (!engine) return;
    if (touchDown) {
        if (engine->pitch <= kPitchTop) engine->pitch += kPitchRise;
    } else {
        if (engine->pitch > kPitchIdle) engine->pitch -= kPitchFall;
        if (engine->pitch < 0) engine->pitch = 0;
    }
}

// Called only after GearPad has matched a hit, so it is dereferenced unchecked. The sprite is
// picked from the gear before the change: in forward it shows gearReverse, then the flag turns
// false. The gear changes even if there is no renderer to show it.
void CarController::flipGear() {
    if (auto* sr = GearPad->getComponent<host::SpriteRenderer>())
        sr->sprite = isForwardGear ? gearReverse : gearForward;
    else
        faults_.report(*this, "GearPad", "has no SpriteRenderer to show the gear");
    isForwardGear = !isForwardGear;
}

// The camS flag flips even without an interior camera, so the state stays in step with the taps.
void CarController::toggleInteriorCamera() {
    if (!inerCam) faults_.notSet(*this, inerCam);
    if (camS) {
        if (inerCam) inerCam->setActive(false);
        camS = false;
    } else {
        if (inerCam) inerCam->setActive(true);
        camS = true;
    }
}

// Gas is tested first and wins if both latches are set. With an enginePower of 100, gas gives 60
// in forward gear and -60 in reverse. Braking leaves power at the 0 set by frameReset and moves
// the centre of mass for this frame.
void CarController::drive() {
    if (apply_gas) {
        setPadRotation(GasPad, kPressedPadDegrees);
        power = isForwardGear ? kGasShare : -kGasShare;
    } else if (apply_brakes) {
        setPadRotation(BreakPad, kPressedPadDegrees);
        setCentreOfMass(Center_of_Mass_Break);
        brake = kBrakeShare * mass();
    }
    power = power * enginePower;
}

// In four-wheel drive the front pair's drive is cleared with the rear's when braking: a wheel's
// motor torque wins over its brake torque, so a driven front pair would keep the car going.
void CarController::applyTorques() {
    host::WheelCollider* w[4] = {GetCollider(0), GetCollider(1), GetCollider(2), GetCollider(3)};
    // Without a body the mass is 0, so a pressed brake also gives 0 here and the wheels take the
    // branch below with no power.
    if (brake > 0) {
        for (auto* c : w)
            if (c) c->brakeTorque = brake;
        for (int i = 2; i < 4; ++i)
            if (w[i]) w[i]->motorTorque = 0;
        if (isFourWheelDrive)
            for (int i = 0; i < 2; ++i)
                if (w[i]) w[i]->motorTorque = 0;
        return;
    }
    // Brake torque stays on a collider until it is overwritten, so it is cleared before driving.
    // This is also what lifts the hold left by Pause.
    for (auto* c : w)
        if (c) c->brakeTorque = 0;
    for (int i = 2; i < 4; ++i)
        if (w[i]) w[i]->motorTorque = power;
    if (isFourWheelDrive)
        for (int i = 0; i < 2; ++i)
            if (w[i]) w[i]->motorTorque = power;
}

// In tilt mode the discs follow the raw accelerometer, up to 20 degrees at a reading of 1, and not
// the wheels' real angle; otherwise each disc copies the angle of its own front collider.
void CarController::turnDiscs() {
    const bool byTilt = drivingSettings().tilt;
    for (int i = 0; i < 2; ++i) {
        host::Object* disc = entry(frdisks, i);
        if (!disc) continue;
        float yaw = 0;
        if (byTilt) {
            yaw = kDiscTilt * host::input().acceleration().x;
        } else {
            host::WheelCollider* w = GetCollider(i);
            if (!w) continue;
            yaw = w->steerAngle;
        }
        disc->transform().setLocalEulerAngles({0, yaw, 0});
    }
}

// ---- operations --------------------------------------------------------------------------

void CarController::Default() {
    if (!GearPad) return faults_.notSet(*this, GearPad);
    if (auto* sr = GearPad->getComponent<host::SpriteRenderer>())
        sr->sprite = gearForward;
    else
        faults_.report(*this, "GearPad", "has no SpriteRenderer to show the gear");
}

// Sets the holding brake whichever value is passed. While paused, Update stops at its gate and the
// hold stays; after resuming, the next frame that passes the gate replaces it in applyTorques.
// Front motor torque is skipped without four-wheel drive, because applyTorques never drives that
// pair then.
void CarController::Pause(bool val) {
    power = brake = 0;
    isPaused = val;
    apply_gas = apply_brakes = false;
    const float hold = kPauseBrakeShare * mass();
    for (int i = 0; i < 4; ++i)
        if (auto* w = GetCollider(i)) w->brakeTorque = hold;
    for (int i = 0; i < 4; ++i) {
        if (i < 2 && !isFourWheelDrive) continue;
        if (auto* w = GetCollider(i)) w->motorTorque = 0;
    }
}

// Once the source has stopped, gasLatch returns early, so the pitch no longer holds the gas on or
// lets it go.
void CarController::SoundStop() {
    if (carIdle_audio) carIdle_audio->stop();
}

void CarController::ApplyBreaks() {
    host::debugLog(object().name + " breaks");
}

// ---- helpers -----------------------------------------------------------------------------

host::WheelCollider* CarController::GetCollider(int n) {
    host::Object* o = entry(wheels, n);
    if (!o) return nullptr;
    auto* w = o->getComponent<host::WheelCollider>();
    if (!w)
        faults_.report(
            *this, "wheels",
            "entry " + std::to_string(n) + " (\"" + o->path() + "\") has no WheelCollider");
    return w;
}

// The one place where the scene lists are indexed. A bad index and an empty entry are reported
// differently, but both give null, so callers must check the result.
host::Object* CarController::entry(const std::vector<host::Ref<host::Object>>& list, int n) {
    if (n < 0 || n >= static_cast<int>(list.size())) {
        faults_.report(
            *this, list,
            "has no entry " + std::to_string(n) + " (it has " + std::to_string(list.size()) + ")");
        return nullptr;
    }
    host::Object* o = list[static_cast<std::size_t>(n)].get();
    if (!o) faults_.report(*this, list, "entry " + std::to_string(n) + " is not set");
    return o;
}

// Shared by touch and mouse input. Null means no camera or nothing under the point, and both
// callers then skip the pad tests.
host::Object* CarController::hitAt(host::Vector2 screen) {
    if (!hcamera) {
        faults_.notSet(*this, "hcamera");
        return nullptr;
    }
    host::RaycastHit hit;
    if (!host::Physics::raycast(scene(), hcamera->screenPointToRay(screen), hit)) return nullptr;
    return hit.object();
}

// Does nothing without a body and stays silent, since Start has already reported it.
void CarController::setCentreOfMass(host::Vector3 c) {
    if (body_) body_->centerOfMass = c;
}

void CarController::setPadRotation(const host::Ref<host::Object>& pad, float degrees) {
    if (!pad) return faults_.notSet(*this, pad);
    // Sets all three local angles, so a pad's own y or z rotation is replaced by 0.
    pad->transform().setLocalEulerAngles({degrees, 0, 0});
}

float CarController::mass() const {
    return body_ ? body_->mass : 0.0f;
}

void CarController::playHorn() {
    if (carIdle_audio && hornSound) carIdle_audio->playOneShot(hornSound);
}
