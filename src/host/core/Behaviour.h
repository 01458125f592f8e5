// A behaviour: a component with game logic, called by the frame loop through its hooks.
//
// Hooks run only while the behaviour is enabled and its object active in hierarchy, except
// Awake, which runs once when the object is first active (enabled or not). Start runs once,
// before the behaviour's first Update. Deactivating the object (or destroying it) stops the
// behaviour's routines; disabling only the behaviour leaves them running.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <string_view>

#include "host/core/Component.h"
#include "host/core/Object.h"
#include "host/core/Routine.h"

namespace host {

class Behaviour : public Component {
  public:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // These three, when a type leaves them out, note it on their first call: the frame loop
    // then passes the behaviour by (a town's walkers and spinners have no LateUpdate or OnGUI).
    virtual void Update() { hasUpdate_ = false; }
    virtual void LateUpdate() { hasLateUpdate_ = false; }
    virtual void OnGUI() { hasOnGui_ = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnControllerColliderHit(const ControllerColliderHit& /*hit*/) {}

    // Starts a routine: it runs at once up to its first wait, then on the frame loop after
    // Update. A routine can only start on an object that is active in hierarchy.
    bool StartCoroutine(Routine routine);
    // Starts the routine registered under `name` for this behaviour's type; false if none.
    bool StartCoroutine(std::string_view name);
    void StopAllCoroutines();
    std::size_t runningRoutines() const;

    bool started() const { return started_; }

  protected:
    void onAwake() override { Awake(); }
    void onActivated() override { OnEnable(); }
    void onDeactivated() override;
    void onDetached() override;

  private:
    friend class Scene;
    void stepRoutines();
    void sweepRoutines();

    struct Entry {
        Routine routine;
        bool cancelled = false;
    };
    bool started_ = false;
    bool hasUpdate_ = true, hasLateUpdate_ = true, hasOnGui_ = true;
    int running_ = 0;  // >0 while one of this behaviour's routines is executing
    std::list<Entry> routines_;
};

}  // namespace host
