// A guide arrow: each frame it turns its object to face `arrowTarget`, keeping the world's up.
#pragma once

#include "flow/SceneSwitches.h"
#include "host/core/Behaviour.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"

class TargetPod : public host::Behaviour {
  public:
    host::Ref<host::Object> arrowTarget;  // the transform pointed at

    void Update() override;

    static void bind(host::Binder<TargetPod>& b);

  private:
    transport::SceneSwitches switches_{*this};
};
