// The sound of a driven vehicle: an engine loop whose pitch and loudness rise with speed and
// throttle, tyres that screech while the vehicle slides or brakes hard, and a crash whose
// loudness follows how hard it struck, and a horn. It sounds only while the vehicle is driven: with
// a VehicleDrive beside it, while that vehicle's buttons are shown; otherwise while it is live.
#pragma once

#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/core/Behaviour.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"

namespace vehicle {

// The engine's pitch and volume at a speed (metres per second) and throttle (0..1).
struct EngineNote {
    float pitch = 1;
    float volume = 1;
};

class VehicleSound : public host::Behaviour {
  public:
    host::Ref<host::AudioSource> engine;   // plays the engine loop
    host::Ref<host::AudioSource> tyres;    // plays the screech loop
    host::Ref<host::AudioSource> impacts;  // plays `crash` once a crash
    host::ClipRef crash;
    host::ClipRef horn;  // played on `impacts` by honk() and the H key while driven

    float fullSpeed = 20;         // metres per second at which the engine reaches its top note
    float idlePitch = 0.6f;       // standing, no throttle
    float topPitch = 1.6f;        // at full speed
    float throttlePitch = 0.15f;  // added while the pedal is held
    float idleVolume = 0.25f;
    float topVolume = 0.7f;
    float throttleVolume = 0.15f;
    float slideSpeed = 2.5f;    // sideways metres per second from which the tyres screech
    float brakeSpeed = 6;       // braking or the handbrake above this forward speed screeches
    float crashSpeed = 1.5f;    // metres per second of impact below which a knock is silent
    float loudCrashSpeed = 12;  // an impact this hard plays the crash at full volume

    // Throttle 0..1 for vehicles without a VehicleDrive (set by their controller each frame).
    float throttle = 0;

    EngineNote engineNote(float speed, float throttleHeld) const;
    // Volume scale 0..1 of a crash at this impact speed; 0 is no sound.
    float crashVolume(float impactSpeed) const;
    // Whether the tyres screech at this sideways and forward speed with these pedals.
    bool screeches(float sideways, float forward, bool braking, bool handbrake) const;

    // Sounds the horn of a driven vehicle.
    void honk();
    // Honks every driven vehicle of the scene (the horn button).
    static void honkDriven(host::Scene& scene);
    bool driven() const;

    void Update() override;
    void OnDisable() override;
    void OnCollisionEnter(const host::Collision& collision) override;

    static void bind(host::Binder<VehicleSound>& b);

  private:
    void silence();
};

}  // namespace vehicle

namespace vehicle {

// On the horn button: its click honks the driven vehicle, whichever it is.
class HornButton : public host::Behaviour {
  public:
    void press();
    static void bind(host::Binder<HornButton>& b);
};

}  // namespace vehicle
