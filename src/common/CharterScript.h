// The path walker: moves pedestrians and traffic round a closed loop of way-points (the
// children of `pathsGiven`). Missions stop a walker by disabling it and restart it by enabling
// it; a disabled walker stands where it is and keeps its place on the path.
#pragma once

#include <vector>

#include "host/core/Behaviour.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/core/SceneFault.h"

class CharterScript : public host::Behaviour {
  public:
    // Closer than this to a way-point counts as having reached it.
    static constexpr float kArrival = 0.1f;

    float speed = 0;                               // metres per second of scaled game time
    host::Ref<host::Object> pathsGiven;            // its children, in order, are the way-points
    std::vector<host::Ref<host::Object>> Targets;  // filled from pathsGiven at start
    int counter = 0;                               // index in Targets of the way-point walked to
    bool isComplete = false;                       // standing at the last way-point this frame
    bool isCollideWithPoliceCar = false;           // while set, the walker does not move

    void Start() override;
    void Update() override;
    void Move();

    static void bind(host::Binder<CharterScript>& b);

  private:
    // The way-point walked to now, or null (reported) when the scene left none.
    host::Object* currentTarget();

    host::FaultOnce faults_;
    // The way-point last turned towards and the transform's version after that frame's move:
    // walking on straight at the same one from where we left off, the heading holds.
    const host::Object* facedTarget_ = nullptr;
    unsigned movedVersion_ = 0;
};
