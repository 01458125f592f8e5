// The autopilot in the vehicle shop: looks at the second vehicle, takes it when the cash allows,
// else goes back to the first, and taps select.
#pragma once

#include "app/autoplay/MissionPilot.h"

namespace app::autoplay {

class ShopPilot : public MissionPilot {
  public:
    bool step(host::Scene& scene, Fingers& fingers, float dt) override;
    std::string whereabouts() const override { return "in the vehicle shop"; }

  private:
    int frames_ = 0;
};

}  // namespace app::autoplay
