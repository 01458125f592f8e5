// The touch-pad car: gas, brake and gear pads hit-tested through the controls camera, the wheel
// torques and steer they give, the engine sound's pitch and gas latch, and the tyre and disc
// visuals. The steering wheel (Rotation) writes `steer`.
#pragma once

#include <vector>

#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/core/Behaviour.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/core/SceneFault.h"
#include "host/physics/Rigidbody.h"
#include "host/physics/WheelCollider.h"
#include "host/render/Camera.h"
#include "host/render/Sprite.h"

class CarController : public host::Behaviour {
  public:
    // Shared by every car: a pad pressed on one drives them all.
    static inline bool apply_gas = false;
    static inline bool apply_brakes = false;
    static inline bool touchDown = false;

    // Scene data.
    // 0, 1: steered front pair; 2, 3: driven rear pair; 4, 5: extra tyres (isGameHasMoreTires).
    std::vector<host::Ref<host::Object>> wheels;
    std::vector<host::Ref<host::Object>> frdisks;
    std::vector<host::Ref<host::Object>> tyre;
    host::Vector3 Center_of_Mass;
    host::Vector3 Center_of_Mass_Break;
    float enginePower = 0;
    host::Ref<host::Object> GasPad, BreakPad, GearPad, joystick;
    host::SpriteRef gearForward, gearReverse, joyForward, joyReverse;
    host::Ref<host::Camera> hcamera;
    host::Ref<host::Object> cameraS, inerCam, hornButton;
    host::ClipRef hornSound;
    host::ClipRef sound_carIdle;
    bool isGameHasMoreTires = false;

    // Run time.
    float power = 0;
    float brake = 0;
    float steer = 0;  // degrees, positive right
    float divider = 0;
    bool isForwardGear = false;
    bool isjoystickup = false;
    bool isGameStart = false;
    bool isPaused = false;
    bool isFourWheelDrive = false;
    bool camS = false;
    host::Ref<host::AudioSource> carIdle_audio;
    bool mouseMode = false;  // fixed at start from the platform: the desktop editor

    void Start() override;
    void Update() override;

    void Default();
    void Pause(bool val);
    void isGameStarted(bool temp) { isGameStart = temp; }
    void SoundStop();
    void stopAllSounds() { SoundStop(); }
    void ApplyBreaks();

    // The wheel collider on wheels[n]'s object; null (reported once) when there is none.
    host::WheelCollider* GetCollider(int n);

    static void bind(host::Binder<CarController>& b);

  private:
    bool working() const;
    void placePads();
    void readDivider();
    void startEngineSound();
    void spinTyres();
    void spinTyre(int tyreIndex, int wheelIndex);
    void frameReset();
    void touchInput();
    void touchBegan(const host::Object* hit);
    void gasLatch();
    void mouseInput();
    void enginePitch();
    void drive();
    void applyTorques();
    void turnDiscs();
    void releasePads();
    void flipGear();
    void toggleInteriorCamera();
    void setCentreOfMass(host::Vector3 c);
    void setPadRotation(const host::Ref<host::Object>& pad, float degrees);
    float mass() const;
    // What the ray from the controls camera through `screen` hits first, or null.
    host::Object* hitAt(host::Vector2 screen);
    host::Object* entry(const std::vector<host::Ref<host::Object>>& list, int n);
    void playHorn();

    host::Ref<host::Rigidbody> body_;
    host::FaultOnce faults_;
    // The horn sounds only when these allow it; nothing in the game changes them.
    bool StartTheCar = false;
    bool EngineStart = true;
};
