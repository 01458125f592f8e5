// The lost life made plain: when one of a lives panel's icons goes out (a crash), a stand-in
// heart blinks in its place for a moment. The icons themselves go out as the lives say; this
// only adds the blink, on an object of its own.
#pragma once

#include <vector>

#include "host/core/Behaviour.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/core/SceneFault.h"

class LostLifeFlash : public host::Behaviour {
  public:
    std::vector<host::Ref<host::Object>> lives;  // the panel's icons
    host::Ref<host::Object> ghost;               // the blinking heart, off between blinks
    float seconds = 0.8f;                        // how long it blinks
    float blink = 0.1f;                          // seconds on, then as long off

    void Start() override;
    void Update() override;

    static void bind(host::Binder<LostLifeFlash>& b);

  private:
    std::vector<bool> wasOn_;
    float left_ = 0;
    host::FaultOnce faults_;
};
