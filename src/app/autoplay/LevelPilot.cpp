// The autopilot's view of a level: start button, driven vehicle, movers, dialogs.
#include "app/autoplay/LevelPilot.h"
#include "app/autoplay/Look.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/CharterScript.h"
#include "flow/GameDialogs.h"
#include "flow/LevelStart.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/core/Transform.h"
#include "host/render/Camera.h"
#include "host/ui/Button.h"
#include "host/ui/RectTransform.h"
#include "packages/vehicle/VehicleDrive.h"
#include "transport/LivesCarrier.h"

namespace app::autoplay {

// Plays a level by working down a fixed chain each frame: a result dialog ends the run, a visible
// start button is tapped, the mission pilots are offered the frame, and the controlled vehicle is
// driven if none takes it. Driving hands the vehicle and the walkers' estimated velocities to a
// DrivePilot, whose pedals become held fingers. Touches are only recorded here and reach the input
// when Fingers applies them. The pilot or vehicle that last acted is remembered for the position
// report.
LevelPilot::LevelPilot(host::Scene& scene) : scene_(scene) {
    if (host::Object* host = scene.findWithTag("MainCamera"))
        dialogs_ = host->getComponent<GameDialogs>();
    start_ = firstOf<LevelStart>(scene);
    pilots_ = makePilots();
}

Outcome LevelPilot::step(Fingers& fingers, float dt) {
    ++frames_;
    if (dialogs_) {
        // Success is tested first, so it decides the outcome if another dialog is showing too.
        if (shown(dialogs_->success)) return reason_ = "won", Outcome::Won;
        if (shown(dialogs_->failed)) return reason_ = "failed", Outcome::Lost;
        if (shown(dialogs_->timesup)) return reason_ = "time up", Outcome::Lost;
        if (shown(dialogs_->gameover)) return reason_ = "game over", Outcome::Lost;
    }
    if (start_ && shown(start_->LSB)) {
        tapStart(fingers);
        return Outcome::Playing;
    }
    // The first pilot to return true takes the frame, so list order sets priority and later pilots
    // are not called.
    for (const auto& pilot : pilots_)
        if (pilot->step(scene_, fingers, dt)) {
            lastPilot_ = pilot.get();
            return Outcome::Playing;
        }
    vehicle::VehicleDrive* v = drivenVehicle();
    if (!v) return Outcome::Playing;
    lastPilot_ = nullptr;
    const std::string name = v->object().name;
    // The driver outlives frames taken by a pilot, so its way-point progress is kept until a
    // vehicle of another name is driven. An empty route still gets a driver, which presses
    // nothing, so the problem is recorded once and not every frame.
    if (!driver_ || name != lastVehicle_) {
        std::string problem;
        Route route = routeFor(scene_, name, problem);
        if (!problem.empty()) problems_.push_back(problem);
        if (route.empty())
            problems_.push_back("no autopilot route for '" + v->object().path() + "'");
        // Six wheels give 14 metres, beyond the 8 at which DrivePilot switches to its truck
        // settings; four wheels give 4.2.
        const bool truck = v->frontWheels.size() + v->rearWheels.size() > 4;
        driver_ = std::make_unique<DrivePilot>(std::move(route), truck ? 14.0f : 4.2f);
        lastVehicle_ = name;
    }
    lastPosition_ = v->object().transform().position();
    const std::vector<Mover>& around = movers(dt);
    press(fingers, *v, driver_->step(*v, around, dt));
    static const bool trace = std::getenv("AUTOPLAY_TRACE") != nullptr;
    if (trace && frames_ % 120 == 0)
        std::printf("trace %d %s v=%.1f wp=%zu y=%d\n", frames_, whereabouts().c_str(),
                    v->forwardSpeed(), driver_->waypoint(), driver_->yielding());
    return Outcome::Playing;
}

void LevelPilot::tapStart(Fingers& fingers) {
    // A tap every half second until the intro goes away (the first may land before the button
    // listens).
    if (frames_ % 30 != 5) return;
    const host::Camera* cam = start_->cam.get();
    if (!cam) return;
    const host::Vector3 s = cam->worldToScreenPoint(start_->LSB->transform().position());
    fingers.tap({s.x, s.y});
}

vehicle::VehicleDrive* LevelPilot::drivenVehicle() const {
    for (vehicle::VehicleDrive* v : allOf<vehicle::VehicleDrive>(scene_))
        if (v->isActiveAndEnabled() && v->underControl()) return v;
    return nullptr;
}

// The result is a member refilled by each call, so the reference shows one frame's movers only
// until the next call.
const std::vector<Mover>& LevelPilot::movers(float dt) {
    std::vector<Mover>& out = movers_;
    out.clear();
    seenNow_.clear();
    for (CharterScript* walker : allOf<CharterScript>(scene_)) {
        if (!walker->object().activeInHierarchy()) continue;
        const host::Object* o = &walker->object();
        const host::Vector3 p = o->transform().position();
        Mover m{p, {}};
        // Last frame's list is in the same order, so the walker is found at once.
        const std::size_t guess = seenNow_.size();
        // A walker that appears or goes inactive shifts the order, so the guess is checked by
        // pointer before the search is tried.
        const auto last = guess < seenLast_.size() && seenLast_[guess].first == o
                              ? seenLast_.begin() + std::ptrdiff_t(guess)
                              : std::find_if(seenLast_.begin(), seenLast_.end(),
                                             [&](const auto& s) { return s.first == o; });
        // Moving 0.05 metres in 0.02 seconds gives 2.5 metres per second. A walker absent from the
        // previous list keeps a velocity of zero, as does everyone when dt is zero.
        if (last != seenLast_.end() && dt > 0) m.velocity = (p - last->second) * (1 / dt);
        seenNow_.emplace_back(o, p);
        out.push_back(m);
    }
    seenLast_.swap(seenNow_);
    return out;
}

void LevelPilot::press(Fingers& fingers, const vehicle::VehicleDrive& v, const Pedals& p) const {
    const vehicle::VehicleButtons* set = v.buttons.get();
    if (!set) return;
    // Each button has its own finger id, so steering and a pedal can be held together. A button
    // left out here is released, because apply ends fingers that were not named.
    const auto hold = [&](int id, bool on, const host::Ref<host::Button>& b) {
        host::Vector2 at;
        if (on && b && centreOf(b->object(), at)) fingers.hold(id, at);
    };
    hold(1, p.race, set->race);
    hold(2, p.brake, set->brake);
    hold(3, p.handbrake, set->handbrake);
    hold(4, p.left, set->left);
    hold(5, p.right, set->right);
}

int LevelPilot::crashes() const {
    int n = 0;
    for (const LivesCarrier* carrier : allOf<LivesCarrier>(scene_)) n += carrier->crashCount();
    return n;
}

std::string LevelPilot::whereabouts() const {
    if (lastPilot_) return lastPilot_->whereabouts();
    if (lastVehicle_.empty()) return "no vehicle driven";
    char text[160];
    std::snprintf(text, sizeof text, "%s at (%.1f, %.1f, %.1f), way-point %zu of %zu",
                  lastVehicle_.c_str(), lastPosition_.x, lastPosition_.y, lastPosition_.z,
                  driver_ ? driver_->waypoint() + 1 : 0, driver_ ? driver_->waypoints() : 0);
    return text;
}

// Returns true only when a tap was actually requested, so false means the win dialog or its button
// is not ready.
bool LevelPilot::tapNext(Fingers& fingers) const {
    if (!dialogs_ || !shown(dialogs_->success)) return false;
    const host::Object* next = scene_.find(dialogs_->success->path() + "/next");
    host::Vector2 at;
    if (!next || !centreOf(*next, at)) return false;
    fingers.tap(at);
    return true;
}

}  // namespace app::autoplay
