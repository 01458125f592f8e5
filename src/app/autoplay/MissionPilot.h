// Pilots for the kinds of mission that are not a vehicle driven along its route: a character
// walked with the on-screen joystick, an excavator's controls, a plane in flight. Each kind
// registers itself; in every level the autopilot asks them in turn, and the first that takes
// the frame plays it. A frame none takes goes to the route driver of the driven vehicle.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/Fingers.h"

namespace host {
class Scene;
}

namespace app::autoplay {

class MissionPilot {
  public:
    virtual ~MissionPilot() = default;
    // Plays this frame and returns true when what the level does now is this pilot's kind of
    // mission; false leaves the frame to the next pilot.
    virtual bool step(host::Scene& scene, Fingers& fingers, float dt) = 0;
    // Where its character or machine stands, for the report of a lost level.
    virtual std::string whereabouts() const { return {}; }
};

using PilotFactory = std::unique_ptr<MissionPilot> (*)();

// Adds a kind of pilot; `order` decides which is asked first (lower first).
bool registerPilot(int order, PilotFactory factory);
// One fresh pilot of every registered kind, for a level that starts.
std::vector<std::unique_ptr<MissionPilot>> makePilots();

}  // namespace app::autoplay

// In the pilot's .cpp: HAULAGE_REGISTER_PILOT(FlightPilot, 30);
#define HAULAGE_REGISTER_PILOT(Type, order)                                                  \
    static const bool Type##Registered = ::app::autoplay::registerPilot(                       \
        order, []() -> std::unique_ptr<::app::autoplay::MissionPilot> {                        \
            return std::make_unique<Type>();                                                   \
        })
