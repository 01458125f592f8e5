// Flies the plane of an air level along its way-points by the on-screen flight buttons: turns
// towards the next way-point and raises or lowers the nose for its height, the way a player
// holds left, right, climb and dive.
#pragma once

#include <cstddef>
#include <string>

#include "app/autoplay/MissionPilot.h"
#include "app/autoplay/Route.h"
#include "host/core/Math.h"

class FlightControl;

namespace app::autoplay {

class FlightPilot : public MissionPilot {
  public:
    bool step(host::Scene& scene, Fingers& fingers, float dt) override;
    std::string whereabouts() const override;

    // Which buttons to hold for a plane at `pitch` and `heading` (degrees) flying towards `to`
    // from `from`. Exposed for the way the pilot's decisions are checked.
    struct Stick {
        bool left = false, right = false, climb = false, dive = false;
    };
    static Stick steerTowards(host::Vector3 from, host::Vector3 to, float pitch, float heading,
                              float maxPitch);

  private:
    void advance(host::Vector3 p);

    const FlightControl* plane_ = nullptr;
    std::string name_;
    Route route_;
    std::size_t next_ = 0;
    host::Vector3 last_{};
};

}  // namespace app::autoplay
