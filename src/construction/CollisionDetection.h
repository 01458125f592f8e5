// On a player figure moved by a character controller: walking into "destination" pays the
// reward once per scene and wins; walking into anything tagged "fail" loses.
#pragma once

#include "host/core/Behaviour.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/core/SceneFault.h"
#include "host/render/TextMesh.h"

class GameDialogs;

class CollisionDetection : public host::Behaviour {
  public:
    static constexpr int kReward = 100;

    static inline bool val = false;  // the reward of this scene has been paid

    host::Ref<host::Object> controls;
    host::Ref<host::Object> playerCube;
    host::Ref<host::TextMesh> tmCash;

    void Start() override;
    void OnControllerColliderHit(const host::ControllerColliderHit& hit) override;

    static void bind(host::Binder<CollisionDetection>& b);

  private:
    void reachDestination();
    void fail();
    GameDialogs* dialogs();
    void hideControls();

    host::FaultOnce faults_;
};
