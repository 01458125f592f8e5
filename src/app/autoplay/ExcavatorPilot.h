// The autopilot's hand on an excavator's dig button: taps it whenever it shows ready, until the
// excavator hands the level over to the dumper (the button goes away).
#pragma once

#include "app/autoplay/MissionPilot.h"

namespace app::autoplay {

class ExcavatorPilot : public MissionPilot {
  public:
    bool step(host::Scene& scene, Fingers& fingers, float dt) override;
    std::string whereabouts() const override;

  private:
    int frames_ = 0;
    int lastTap_ = -1000;
    int taps_ = 0;
};

}  // namespace app::autoplay
