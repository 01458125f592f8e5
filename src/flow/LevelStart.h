// The mission intro of a level: the mission panel stays up until the start button is tapped;
// 0.1 s later the intro camera goes off, the vehicle controls appear and the countdown starts.
#pragma once

#include "host/core/Behaviour.h"
#include "host/core/Ray.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/core/SceneFault.h"
#include "host/physics/Physics.h"
#include "host/render/Camera.h"

class LevelStart : public host::Behaviour {
  public:
    host::Ref<host::Object> MD;
    host::Ref<host::Object> LSB;
    host::Ref<host::Object> maincam;
    host::Ref<host::Object> carcontrols;
    host::Ref<host::Camera> cam;
    host::RaycastHit hit;
    host::Ray ray;

    void Start() override;
    void Update() override;
    host::Routine lvlS();

    static void bind(host::Binder<LevelStart>& b);

  private:
    host::FaultOnce faults_;
};
