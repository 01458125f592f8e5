// The crash sensors around the plane: one mechanism, five members that differ only in the
// axis and the length of their ray. A ray that meets a "crash" obstacle freezes the fighter,
// blows it up and fails the level 1 s later.
#pragma once

#include "host/core/Behaviour.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/core/Routine.h"
#include "host/core/SceneFault.h"
#include "host/physics/Physics.h"

class CrashSensor : public host::Behaviour {
  public:
    enum class Axis { Forward, Left, Right, Up, Down };
    struct Reach {
        Axis axis;
        float length;
        bool logs;  // the front sensor writes a line at start-up and when it fires
    };

    host::RaycastHit hit;             // the last ray cast, rewritten every frame
    host::Ref<host::Object> Effect;   // explosion template; may carry a rigid body
    host::Ref<host::Object> fighter;  // the plane: a rigid body and at least four children
    host::Vector3 frontoffSets;       // added in world axes: it does not turn with the sensor

    void Start() override;
    void Update() override;
    void Dead();
    host::Routine Dai_Fail();

    const Reach& reach() const { return reach_; }
    host::Vector3 direction() const;
    // This sensor has fired. A fighter crashes once: after any sensor guarding it fired, every
    // sensor of that fighter ignores its ray, so a frozen plane with an obstacle still in a ray
    // does not pile up explosions or failure sequences.
    bool fired() const { return fired_; }

  protected:
    explicit CrashSensor(Reach r) : reach_(r) {}

    template <class T>
    static void bindSensor(host::Binder<T>& b) {
        b.field("Effect", &CrashSensor::Effect)
            .field("fighter", &CrashSensor::fighter)
            .field("frontoffSets", &CrashSensor::frontoffSets)
            .method("Dead", &CrashSensor::Dead)
            .routine("Dai_Fail", &CrashSensor::Dai_Fail);
    }

  private:
    bool fighterCrashed() const;
    void fire();
    void freezeFighter();
    void spawnEffect(host::Object& plane);
    void hideParts(host::Object& plane);

    Reach reach_;
    bool fired_ = false;
    host::FaultOnce faults_;
};

class frontRaycast : public CrashSensor {
  public:
    frontRaycast() : CrashSensor({Axis::Forward, 20, true}) {}
    static void bind(host::Binder<frontRaycast>& b) { bindSensor(b); }
};

class leftRaycast : public CrashSensor {
  public:
    leftRaycast() : CrashSensor({Axis::Left, 15, false}) {}
    static void bind(host::Binder<leftRaycast>& b) { bindSensor(b); }
};

class rightRaycast : public CrashSensor {
  public:
    rightRaycast() : CrashSensor({Axis::Right, 15, false}) {}
    static void bind(host::Binder<rightRaycast>& b) { bindSensor(b); }
};

class topRaycas : public CrashSensor {
  public:
    topRaycas() : CrashSensor({Axis::Up, 8, false}) {}
    static void bind(host::Binder<topRaycas>& b) { bindSensor(b); }
};

class bottomRaycast : public CrashSensor {
  public:
    bottomRaycast() : CrashSensor({Axis::Down, 1.5f, false}) {}
    static void bind(host::Binder<bottomRaycast>& b) { bindSensor(b); }
};
