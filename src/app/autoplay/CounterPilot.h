// Plays the pizza counter: taps an order of pizzas (two small, one medium, one large) and then
// the cash counter, through the counter's own camera, one tap every few frames. Once the cash
// counter is tapped the car it brings out is the route driver's.
#pragma once

#include <cstddef>
#include <string>

#include "app/autoplay/MissionPilot.h"

namespace app::autoplay {

class CounterPilot : public MissionPilot {
  public:
    bool step(host::Scene& scene, Fingers& fingers, float dt) override;
    std::string whereabouts() const override;

  private:
    std::size_t next_ = 0;  // taps done
    int wait_ = 20;         // frames before the next tap
    std::string where_ = "no tap yet";
};

}  // namespace app::autoplay
