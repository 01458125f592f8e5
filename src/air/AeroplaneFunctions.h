// The aeroplane's own goal-and-obstacle ray and its ending sequences. The two variants differ
// only in the ray's axis (forward or up) and in how their endings close the level.
#pragma once

#include "host/core/Behaviour.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/core/Routine.h"
#include "host/core/SceneFault.h"
#include "host/physics/Physics.h"

class AeroplaneWatch : public host::Behaviour {
  public:
    static constexpr float kReach = 2;

    host::RaycastHit hit;        // the last ray cast, rewritten every frame
    host::Vector3 frontoffSets;  // added in world axes: it does not turn with the plane
    host::Ref<host::Object> blast;
    host::Ref<host::Object> plane;
    host::Ref<host::Object> arrow;
    host::Ref<host::Object> destination;
    host::Ref<host::Object> blastpos;

    void Update() override;
    host::Routine LevelComplete();
    host::Routine LevelFailed();

    // Each ending starts once: later hits are still cast and logged but start nothing more,
    // so an obstacle that stays in the ray cannot pile up blasts or dialogs. A goal reached
    // after an obstacle still starts its own ending; the first dialog shown decides the level.
    bool completing() const { return completing_; }
    bool failing() const { return failing_; }

  protected:
    struct Variant {
        bool upAxis;            // the ray runs along the plane's up axis, not its forward axis
        float successWait;      // seconds before the success dialog
        bool freezesOnSuccess;  // sets the time scale to 0 before the success dialog
        bool destroysPlane;     // the plane is gone when the failure dialog shows
    };
    explicit AeroplaneWatch(Variant v) : variant_(v) {}

    template <class T>
    static void bindWatch(host::Binder<T>& b) {
        b.field("frontoffSets", &AeroplaneWatch::frontoffSets)
            .field("blast", &AeroplaneWatch::blast)
            .field("plane", &AeroplaneWatch::plane)
            .field("arrow", &AeroplaneWatch::arrow)
            .field("destination", &AeroplaneWatch::destination)
            .field("blastpos", &AeroplaneWatch::blastpos)
            .routine("LevelComplete", &AeroplaneWatch::LevelComplete)
            .routine("LevelFailed", &AeroplaneWatch::LevelFailed);
    }

  private:
    void reachGoal();
    void crash(const std::string& name);
    void hide(const host::Ref<host::Object>& field);
    void spawnBlast();

    Variant variant_;
    bool completing_ = false;
    bool failing_ = false;
    host::FaultOnce faults_;
};

// Forward ray; waits 1 s and freezes the game before the success dialog; keeps the plane.
class AeroplaneFunctions : public AeroplaneWatch {
  public:
    AeroplaneFunctions() : AeroplaneWatch({false, 1.0f, true, false}) {}
    static void bind(host::Binder<AeroplaneFunctions>& b) { bindWatch(b); }
};

// Up ray; the success dialog follows after 0.01 s and decides the time scale itself; the
// plane is destroyed before the failure dialog.
class AeroplaneFunctions1 : public AeroplaneWatch {
  public:
    AeroplaneFunctions1() : AeroplaneWatch({true, 0.01f, false, true}) {}
    static void bind(host::Binder<AeroplaneFunctions1>& b) { bindWatch(b); }
};
