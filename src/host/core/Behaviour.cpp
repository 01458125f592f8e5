// Behaviour lifecycle glue and routine ownership.
#include "host/core/Behaviour.h"

#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"

namespace host {

// Keeps a behaviour's routines in a list, runs each up to its first wait on starting, and resumes
// them from stepRoutines. Cancelling only marks an entry; sweepRoutines erases marked and finished
// ones once `running_` is back to zero, so a routine can start or stop others, or itself, while it
// executes.
bool Behaviour::StartCoroutine(Routine routine) {
    if (!routine.valid()) return false;
    if (!object().activeInHierarchy() || object().destroyed()) {
        hostLog("routine", "cannot start a routine on inactive object '" + object().path() + "'");
        return false;
    }
    routines_.push_back({std::move(routine), false});
    scene().noteRoutineStarted();
    Entry& e = routines_.back();
    // A count, not a flag: a routine that starts another raises it to 2, and the inner sweep must
    // not erase the outer one. The list keeps `e` valid meanwhile.
    ++running_;
    e.routine.begin();
    --running_;
    sweepRoutines();
    return true;
}

bool Behaviour::StartCoroutine(std::string_view name) {
    const ComponentType* t = Registry::instance().typeOf(*this);
    const RoutineBinding* r = t ? t->routine(name) : nullptr;
    if (!r) {
        hostLog("routine", "'" + object().path() + "' has no routine '" + std::string(name) + "'");
        return false;
    }
    return StartCoroutine(r->make(*this));
}

void Behaviour::StopAllCoroutines() {
    for (Entry& e : routines_) e.cancelled = true;
    sweepRoutines();
}

std::size_t Behaviour::runningRoutines() const {
    std::size_t n = 0;
    for (const Entry& e : routines_)
        if (!e.cancelled && !e.routine.done()) ++n;
    return n;
}

// Frees finished and cancelled routines, but never one that is executing right now.
void Behaviour::sweepRoutines() {
    if (running_ > 0) return;
    routines_.remove_if([](const Entry& e) { return e.cancelled || e.routine.done(); });
}

void Behaviour::stepRoutines() {
    // Routines added during this pass go to the end of the list and are reached too.
    for (auto it = routines_.begin(); it != routines_.end(); ++it) {
        if (it->cancelled) continue;
        ++running_;
        it->routine.resumeIfReady();
        --running_;
    }
    sweepRoutines();
}

void Behaviour::onDeactivated() {
    OnDisable();
    if (!object().activeInHierarchy() || object().destroyed()) StopAllCoroutines();
}

void Behaviour::onDetached() {
    StopAllCoroutines();
    OnDestroy();
}

}  // namespace host
