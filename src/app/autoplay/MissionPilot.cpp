// The registry of mission pilots.
#include "app/autoplay/MissionPilot.h"

#include <algorithm>
#include <utility>

namespace app::autoplay {

namespace {

// Collects pilot factories in one sorted list and builds a new pilot from each on request. The
// list is a function-local static, constructed on first use, so registrations made by static
// initialisers in other files find it ready.
std::vector<std::pair<int, PilotFactory>>& factories() {
    static std::vector<std::pair<int, PilotFactory>> list;
    return list;
}

}  // namespace

bool registerPilot(int order, PilotFactory factory) {
    auto& list = factories();
    list.emplace_back(order, factory);
    // Stable, so pilots registered with equal orders keep their registration sequence; 21 is asked
    // before 25.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return true;
}

std::vector<std::unique_ptr<MissionPilot>> makePilots() {
    std::vector<std::unique_ptr<MissionPilot>> out;
    for (const auto& [order, make] : factories()) out.push_back(make());
    return out;
}

}  // namespace app::autoplay
