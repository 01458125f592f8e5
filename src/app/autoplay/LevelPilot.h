// Plays one level scene the way a player would: taps the intro's start button, drives whichever
// vehicle's buttons are on screen along that vehicle's route, and watches the result dialogs.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/autoplay/DrivePilot.h"
#include "app/autoplay/Fingers.h"
#include "app/autoplay/MissionPilot.h"

class GameDialogs;
class LevelStart;

namespace host {
class Object;
class Scene;
}  // namespace host

namespace vehicle {
class VehicleDrive;
}

namespace app::autoplay {

enum class Outcome { Playing, Won, Lost };

class LevelPilot {
  public:
    explicit LevelPilot(host::Scene& scene);

    // Decides this frame's touches; call after input().beginFrame(), before the frame runs.
    Outcome step(Fingers& fingers, float dt);

    // How the level ended ("time up", "failed"), or what it is doing.
    const std::string& reason() const { return reason_; }
    // The crashes counted by every lives carrier of the level.
    int crashes() const;
    // "car2 at (x, y, z), way-point 4 of 9": where the driven vehicle stood last.
    std::string whereabouts() const;
    // Taps the success dialog's next button; false when the dialog has none.
    bool tapNext(Fingers& fingers) const;
    const std::vector<std::string>& problems() const { return problems_; }

  private:
    void tapStart(Fingers& fingers);
    vehicle::VehicleDrive* drivenVehicle() const;
    // The walkers around, where they are and how they move; kept until the next call.
    const std::vector<Mover>& movers(float dt);
    void press(Fingers& fingers, const vehicle::VehicleDrive& v, const Pedals& p) const;

    host::Scene& scene_;
    GameDialogs* dialogs_ = nullptr;
    LevelStart* start_ = nullptr;
    int frames_ = 0;
    std::string reason_ = "playing";
    std::string lastVehicle_;
    std::unique_ptr<DrivePilot> driver_;
    std::vector<std::unique_ptr<MissionPilot>> pilots_;
    const MissionPilot* lastPilot_ = nullptr;
    host::Vector3 lastPosition_{};
    std::vector<Mover> movers_;
    // Where each active walker stood, last frame and this one (kept storage).
    std::vector<std::pair<const host::Object*, host::Vector3>> seenLast_, seenNow_;
    std::vector<std::string> problems_;
};

}  // namespace app::autoplay
