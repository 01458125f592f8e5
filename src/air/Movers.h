// The small movers of the air levels: a short-lived bullet, an object that homes in on a
// target, and one that follows a target over the ground at its own height.
#pragma once

#include "host/core/Behaviour.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/core/SceneFault.h"

// Flies along its own forward axis in game time and lives 2 s of real time, paused or not.
class Bullet : public host::Behaviour {
  public:
    static constexpr float kLifetime = 2;  // real seconds
    static constexpr float kSpeed = 0.8f;  // units per game second

    float startTime = 0;  // real time since start-up when the bullet started

    void Start() override;
    void Update() override;

    static void bind(host::Binder<Bullet>& b);
};

// Moves straight towards Target by at most 1 unit per game second, never past it.
class enem : public host::Behaviour {
  public:
    static constexpr float kSpeed = 1;

    host::Ref<host::Object> Target;

    void Update() override;

    static void bind(host::Binder<enem>& b);

  private:
    bool hadTarget_ = false;  // a target gone since is no scene fault
    host::FaultOnce faults_;
};

// Stands at target's x and z each frame, keeping its own height; not held by a pause.
class targetflow : public host::Behaviour {
  public:
    host::Ref<host::Object> target;

    void Update() override;

    static void bind(host::Binder<targetflow>& b);

  private:
    bool hadTarget_ = false;  // a target gone since is no scene fault
    host::FaultOnce faults_;
};
