// The HUD's progress line: rings passed, or metres to the goal.
#include "transport/CourseProgress.h"

#include <cmath>

#include "host/core/Object.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "packages/vehicle/FollowCamera.h"
#include "transport/CarsWorking.h"

// Rebuilds the progress line on each update from what is active in the scene, keeping no progress
// of its own. A lit ring takes precedence and gives a count within its chain; otherwise the active
// goal and the live follow camera's target give a distance. When neither can be worked out the
// line is empty, and the strip behind it is disabled.
HOST_REGISTER_COMPONENT(CourseProgress, "CourseProgress");

void CourseProgress::bind(host::Binder<CourseProgress>& b) {
    b.field("course", &CourseProgress::course)
        .field("goals", &CourseProgress::goals)
        .field("cameras", &CourseProgress::cameras);
}

namespace {

// Rings 1 to 10 are the first car's (or the truck's) chain, 11 to 19 the second car's.
int chainOf(int ringNumber) {
    // Ring 10 still belongs to chain 1; ring 11 starts chain 2.
    return ringNumber <= 10 ? 1 : 2;
}

}  // namespace

std::string CourseProgress::ringsText(const host::Object& course, const host::Object& lit) {
    const int litNumber = CarsWorking::ringNumber(lit.name);
    int passed = 0, total = 0;
    for (host::Transform* t : course.transform().children()) {
        const int n = CarsWorking::ringNumber(t->object().name);
        if (n == 0 || chainOf(n) != chainOf(litNumber)) continue;
        ++total;
        // Passed means numbered below the lit ring, whatever its active state. With rings 11 to 19
        // and ring 14 lit, 11, 12 and 13 count, giving "Rings 3 / 9".
        if (n < litNumber) ++passed;
    }
    return "Rings " + std::to_string(passed) + " / " + std::to_string(total);
}

std::string CourseProgress::distanceText(const std::string& goal, float metres) {
    // Rounds to the nearest metre, halves upward for a distance: 12.5 reads "13 m".
    return goal + ": " + std::to_string(static_cast<int>(std::lround(metres))) + " m";
}

host::Object* CourseProgress::litRing() const {
    if (!course) return nullptr;
    for (host::Transform* t : course->transform().children()) {
        host::Object& ring = t->object();
        // The first active ring in child order wins, and children whose name is no ring are passed
        // over.
        if (ring.activeInHierarchy() && CarsWorking::ringNumber(ring.name) > 0) return &ring;
    }
    return nullptr;
}

host::Object* CourseProgress::goalInPlay() const {
    if (!goals) return nullptr;
    for (host::Transform* t : goals->transform().children())
        if (t->object().activeInHierarchy()) return &t->object();
    return nullptr;
}

host::Object* CourseProgress::drivenVehicle() const {
    for (const auto& camera : cameras) {
        if (!camera || !camera->activeInHierarchy()) continue;
        auto* follow = camera->getComponent<vehicle::FollowCamera>();
        // A camera that is on but has its follower disabled or without a target is skipped, and
        // the search goes on.
        if (follow && follow->isActiveAndEnabled() && follow->target) return follow->target.get();
    }
    return nullptr;
}

std::string CourseProgress::progressText() const {
    // A ring can only come from a set course, so dereferencing course here needs no check of its
    // own.
    if (host::Object* ring = litRing()) return ringsText(*course, *ring);
    host::Object* goal = goalInPlay();
    host::Object* vehicle = drivenVehicle();
    if (!goal || !vehicle) return "";
    host::Vector3 d = goal->transform().position() - vehicle->transform().position();
    // Offsets of 3 and 4 m along the ground with 10 m of height give 5 m.
    d.y = 0;  // along the ground: a goal on the deck is as far as the spot beneath it
    return distanceText(goal->name, d.magnitude());
}

void CourseProgress::Update() {
    auto* text = object().getComponentInChildren<host::Text>();
    if (!text) {
        switches_.ownerFault("has no Text to show the progress in");
        return;
    }
    text->text = progressText();
    // The strip behind the line goes with it.
    if (auto* strip = object().getComponent<host::Image>()) {
        const bool shown = !text->text.empty();
        // Writes the state only when it changes, not on every frame.
        if (strip->enabled() != shown) strip->setEnabled(shown);
    }
}
