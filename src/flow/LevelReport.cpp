// The report of a level's result: the win's time, crashes, stars and best time, the loss's
// reason and the time-up's distance to go.
#include "flow/LevelReport.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "common/PrefKeys.h"
#include "flow/TimeController.h"
#include "host/core/Object.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"
#include "host/prefs/Prefs.h"
#include "packages/vehicle/FollowCamera.h"

// Waits for one of three dialogs to become active and then writes its text once. Crashes and the
// reason for a loss are collected beforehand through noteCrash and noteFailure, so a note that
// arrives after the report no longer changes the text. A win runs from secondsTaken through the
// star rule into the prefs and the success text. For a time-up, progress measures from the vehicle
// the camera follows to the object the guide arrow points at.
HOST_REGISTER_COMPONENT(LevelReport, "LevelReport");

void LevelReport::bind(host::Binder<LevelReport>& b) {
    b.field("success", &LevelReport::success)
        .field("failed", &LevelReport::failed)
        .field("timesup", &LevelReport::timesup)
        .field("successText", &LevelReport::successText)
        .field("failedText", &LevelReport::failedText)
        .field("timesupText", &LevelReport::timesupText)
        .field("threeStarSeconds", &LevelReport::threeStarSeconds)
        .field("twoStarSeconds", &LevelReport::twoStarSeconds)
        .field("threeStarCrashes", &LevelReport::threeStarCrashes)
        .field("twoStarCrashes", &LevelReport::twoStarCrashes)
        .field("cashPerStar", &LevelReport::cashPerStar)
        .field("crashCount", &LevelReport::crashCount)
        .field("failure", &LevelReport::failure)
        .field("stars", &LevelReport::stars);
}

// Time and crashes must both be within a tier's limits, and the better tier is tried first. With
// 60 s and 0 crashes for three stars and 90 s and 2 crashes for two, 70 s with 1 crash earns two
// stars, while 50 s with 3 crashes earns one.
int StarRule::stars(float seconds, int crashes) const {
    auto within = [&](float limit, int crashLimit) {
        return crashes <= crashLimit && (limit <= 0 || seconds <= limit);
    };
    if (within(threeStarSeconds, threeStarCrashes)) return 3;
    if (within(twoStarSeconds, twoStarCrashes)) return 2;
    return 1;
}

void LevelReport::noteCrash() {
    ++crashCount;
}

void LevelReport::noteFailure(const std::string& reason) {
    // An empty reason does not take the place, so a later one can still fill it.
    if (failure.empty()) failure = reason;
}

// The length test keeps a bare "car" out of the numbered form, because all_of is true for an empty
// range; it reads "The car". The unsigned char parameter keeps isdigit within its valid range.
std::string LevelReport::vehicleLabel(const std::string& objectName) {
    // "car1" reads "Car 1"; anything else "The truck", "The pizza car".
    if (objectName.size() > 3 && objectName.starts_with("car") &&
        std::all_of(objectName.begin() + 3, objectName.end(),
                    [](unsigned char c) { return std::isdigit(c); }))
        return "Car " + objectName.substr(3);
    return "The " + objectName;
}

// Subtracts the time left from the level's limit: 120 s with 47.6 s left gives 72.4 s. The table
// is indexed by scene index, not level number. Without a clock, a started countdown or an entry
// for this scene, the time since the level loaded is used.
float LevelReport::secondsTaken() const {
    const auto* clock = object().getComponent<TimeController>();
    const int index = scene().buildIndex();
    if (clock && clock->countdownStarted() && index >= 0 &&
        index < static_cast<int>(clock->timeToCompleteLevels.size()))
        return std::max(0.0f, static_cast<float>(clock->timeToCompleteLevels[index]) -
                                  TimeController::timeToCompleteLevel);
    return static_cast<float>(host::time().timeSinceLevelLoad);
}

// The guide arrow is a transport behaviour; it is read by its bound field, so that the
// level flow needs nothing from the missions' code.
const host::Object* LevelReport::guideTarget() const {
    // The first enabled behaviour whose arrowTarget names an object in the scene decides. A value
    // that is not a string, or a path that finds nothing, lets the search go on.
    for (const host::Object* o : scene().allObjects()) {
        for (const auto& c : o->components()) {
            const auto* b = dynamic_cast<const host::Behaviour*>(c.get());
            if (!b || !b->isActiveAndEnabled()) continue;
            const auto* type = host::Registry::instance().typeOf(*c);
            const auto* field = type ? type->field("arrowTarget") : nullptr;
            if (!field) continue;
            const host::Json path = field->get(*c);
            if (path.is_string())
                if (const host::Object* t = scene().find(path.get<std::string>())) return t;
        }
    }
    return nullptr;
}

std::string LevelReport::progress() const {
    const host::Object* driven = nullptr;
    for (const host::Object* o : scene().allObjects()) {
        const auto* cam = o->getComponent<vehicle::FollowCamera>();
        // There is no early exit, so with several active follow cameras the last one that has a
        // target counts.
        if (cam && cam->isActiveAndEnabled() && cam->target) driven = cam->target.get();
    }
    const host::Object* goal = guideTarget();
    // The empty string tells Update to write just "Time is up."
    if (!driven || !goal) return {};
    // This is the straight-line distance, not the way by road, and it is rounded to whole metres:
    // 37.6 reads as 38.
    const float far = host::distance(goal->transform().position(), driven->transform().position());
    return vehicleLabel(driven->name) + " was " +
           std::to_string(static_cast<int>(std::lround(far))) + " m short of its next goal.";
}

std::string LevelReport::seconds(float s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f s", static_cast<double>(s));
    return buf;
}

std::string LevelReport::starRow(int stars) {
    std::string row;
    for (int i = 1; i <= 3; ++i) row += i <= stars ? "\u2605" : "\u2606";
    return row;
}

void LevelReport::show(host::Ref<host::Text>& text, const char* field, const std::string& s) {
    if (!text) return faults_.notSet(*this, field);
    text->text = s;
}

// Success is tested before failure and time-up, so it wins if several dialogs are active together.
// An unset dialog reference is passed over without a report.
void LevelReport::Update() {
    if (reported_) return;
    if (success && success->activeSelf()) {
        // Set before reportWin, which adds cash to the prefs; a second run would pay again.
        reported_ = true;
        reportWin();
    } else if (failed && failed->activeSelf()) {
        reported_ = true;
        show(failedText, "failedText", failure);
    } else if (timesup && timesup->activeSelf()) {
        reported_ = true;
        const std::string far = progress();
        show(timesupText, "timesupText", far.empty() ? "Time is up." : "Time is up. " + far);
    }
}

void LevelReport::reportWin() {
    const float taken = secondsTaken();
    stars = rule().stars(taken, crashCount);
    // Scene index 3 is level 1. A scene below that stores no stars or best time, though cash is
    // still paid if cashPerStar is set.
    const int level = scene().buildIndex() - 2;
    host::Prefs& prefs = host::prefs();
    // The prefs entry is an integer, so the time is kept in milliseconds: 72.43 s becomes 72430.
    const int ms = static_cast<int>(std::lround(taken * 1000));
    int best = ms;
    if (level >= 1) {
        const std::string starKey = PrefKeys::stars(level), bestKey = PrefKeys::bestMs(level);
        if (prefs.getInt(starKey) < stars) prefs.setInt(starKey, stars);
        // A stored value of 0 or less counts as no best time; otherwise min would keep it for good
        // and no real time could beat it.
        if (prefs.hasKey(bestKey) && prefs.getInt(bestKey) > 0)
            best = std::min(best, prefs.getInt(bestKey));
        prefs.setInt(bestKey, best);
    }
    // Replays pay again in full, whatever stars are already stored: at 100 per star, each
    // three-star win adds 300.
    if (cashPerStar > 0)
        prefs.setInt(PrefKeys::myCash, prefs.getInt(PrefKeys::myCash) + cashPerStar * stars);
    std::string s = starRow(stars) + "\nTime " + seconds(taken) + ", crashes " +
                    std::to_string(crashCount) + "\nBest time " + seconds(best / 1000.0f);
    if (cashPerStar > 0) s += ", cash +" + std::to_string(cashPerStar * stars);
    show(successText, "successText", s);
}
