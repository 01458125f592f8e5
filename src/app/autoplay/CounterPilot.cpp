// The pizza counter's taps.
#include "app/autoplay/CounterPilot.h"
#include "app/autoplay/Look.h"

#include <array>
#include <string_view>

#include "construction/checklistSelect.h"
#include "flow/TimeController.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/core/Transform.h"
#include "host/physics/Collider.h"
#include "host/render/Camera.h"

namespace app::autoplay {

HAULAGE_REGISTER_PILOT(CounterPilot, 20);

namespace {

// The order, by the tags the counter knows; the cash counter last.
constexpr std::array<std::string_view, 5> kOrder{"pizza1", "pizza1", "pizza2", "pizza3",
                                                 "gotocashcounter"};
// Frames between taps: a tap is down one frame and up the next.
constexpr int kSpacing = 12;

host::Collider* taggedCollider(const host::Scene& scene, std::string_view tag) {
    for (host::Collider* col : allOf<host::Collider>(scene))
        if (col->isActiveAndEnabled() && col->object().tag == tag) return col;
    return nullptr;
}

}  // namespace

bool CounterPilot::step(host::Scene& scene, Fingers& fingers, float /*dt*/) {
    if (next_ >= kOrder.size()) return false;
    checklistSelect* counter = nullptr;
    for (checklistSelect* k : allOf<checklistSelect>(scene))
        if (k->isActiveAndEnabled()) counter = k;
    if (!counter || !counter->cam) return false;
    // Not before the intro has handed over to the countdown: the level has not begun.
    const host::Object* host = scene.findWithTag("MainCamera");
    const auto* countdown = host ? host->getComponent<TimeController>() : nullptr;
    if (!countdown || !countdown->isActiveAndEnabled()) return false;
    if (wait_ > 0) return --wait_, true;
    host::Collider* target = taggedCollider(scene, kOrder[next_]);
    if (!target) {
        where_ = "nothing tagged '" + std::string(kOrder[next_]) + "' to tap";
        return false;
    }
    const host::Vector3 s =
        counter->cam->worldToScreenPoint(target->object().transform().position());
    fingers.tap({s.x, s.y});
    where_ = "tapped '" + target->object().path() + "'";
    ++next_;
    wait_ = kSpacing;
    return true;
}

std::string CounterPilot::whereabouts() const {
    return where_;
}

}  // namespace app::autoplay
