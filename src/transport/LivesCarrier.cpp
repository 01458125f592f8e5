// Crash counting, the pedestrian strike, the traffic-car stop and the failure sequence.
#include "transport/LivesCarrier.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "common/CharterScript.h"
#include "flow/Effects.h"
#include "flow/GameDialogs.h"
#include "flow/LevelReport.h"
#include "host/anim/Animation.h"
#include "host/audio/AudioSource.h"
#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/physics/Physics.h"
#include "host/platform/Platform.h"
#include "host/render/Camera.h"
#include "packages/vehicle/FollowCamera.h"

namespace {

// A struck car whose name is in this table stops; the row's field names the car that its
// sequence drives on again. Names match exactly: "CarBlue(1)" is no row.
struct TrafficRow {
    std::string_view carName;
    // A pointer to member, so the one static table works for each carrier's own tc fields.
    host::Ref<host::Object> LivesCarrier::*field;
};

// Row order is part of the contract: the Again routines pass fixed row numbers, so moving a row
// changes which car they restart.
const std::array<TrafficRow, 10> kTraffic{{
    {"CarBlue (2)", &LivesCarrier::tc1},
    {"CarBlue (1)", &LivesCarrier::tc2},
    {"Car Yellow (1)", &LivesCarrier::tc3},
    {"Car Red (1)", &LivesCarrier::tc4},
    {"Car Purple (1)", &LivesCarrier::tc5},
    {"Car Purple (2)", &LivesCarrier::tc6},
    {"CarBlue", &LivesCarrier::tc7},
    {"Car Yellow", &LivesCarrier::tc8},
    {"Car Red", &LivesCarrier::tc9},
    {"Car Purple", &LivesCarrier::tc10},
}};

// Lives out of the carrier: the sequence holds only the walker it wakes.
host::Routine restartWalker(host::Ref<CharterScript> walker, float seconds) {
    // The parameters are held by value in the coroutine, and the walker is tested again after the
    // wait because it may be gone by then.
    co_await host::Wait(seconds);
    if (walker) walker->setEnabled(true);
}

// Tests the reference before following it, then rules out an object already marked destroyed.
bool alive(const host::Ref<LivesCarrier>& self) {
    return self && !self->object().destroyed();
}

}  // namespace

// The counter must live as long as the carrier, since only its address is kept. Until this is
// called, count_ points at the carrier's own ownCount_.
void LivesCarrier::configure(int& count, const CarrierRules& rules) {
    count_ = &count;
    rules_ = rules;
}

void LivesCarrier::Start() {
    *count_ = 0;
    // Reset along with the count, so that five new crashes can start the failure sequence again.
    failStartedByCount_ = false;
}

void LivesCarrier::Update() {
    const int c = *count_;
    if (rules_.logLifeEachFrame) host::debugLog("My Life is " + std::to_string(c));
    // Driven by the count alone: several crashes in one frame hide several icons.
    const std::array<const host::Ref<host::Object>*, kLives> icons{&life5, &life4, &life3, &life2,
                                                                   &life1};
    // A count of 3 hides life5, life4 and life3. The kLives bound keeps a count of 6 or more
    // inside the array.
    for (int k = 0; k < kLives && k < c; ++k) switches_.setActive(*icons[k], false);
    if (c >= kLives && !failStartedByCount_) {
        // The count stays at five or above, so without this flag each later frame would start
        // another failure sequence.
        failStartedByCount_ = true;
        if (LevelReport* report = levelReport())
            report->noteFailure(LevelReport::vehicleLabel(object().name) + " crashed five times");
        startLevelFail();
    }
}

void LivesCarrier::OnCollisionEnter(const host::Collision& collision) {
    if (!collision.object) return;
    host::Object& struck = *collision.object;
    const std::string& tag = collision.tag;

    // The tags are compared by content, so exemptTag must point to a string and never be null.
    if (tag != "Ground" && tag != "Destination" && tag != rules_.exemptTag) {
        host::debugLog("Car is Hitting with some Objects");
        // Only the count changes here; Update turns it into hidden icons and, at five, into
        // failure.
        ++*count_;
        host::platform().vibrate();
        if (LevelReport* report = levelReport()) report->noteCrash();
        vehicle::FollowCamera::shakeFollowersOf(object());
        // Where they touch; a collision without contact points, above the vehicle.
        const bool touching = !collision.contacts.empty();
        const host::Vector3 above = transform().position() + host::Vector3{0, 1.5f, 0};
        flow::crashEffect(scene(), touching ? collision.contacts.front().point : above,
                          touching ? collision.contacts.front().normal : host::Vector3{0, 1, 0});
    }
    // Separate from the life count: a "walkers" hit normally costs a life above and also fails the
    // level at once, however many lives remain.
    if (tag == "walkers") strikePedestrian(struck);
    // Matched by name whatever the tag, so a car with an exempt tag is still stopped. Names in the
    // table are unique, so the first match ends the search.
    for (std::size_t row = 0; row < kTraffic.size(); ++row) {
        if (struck.name == kTraffic[row].carName) {
            stopTraffic(struck, row);
            break;
        }
    }
}

host::Object* LivesCarrier::dialogHost() {
    if (rules_.dialogHost) return switches_.get(*rules_.dialogHost);
    return switches_.taggedDialogHost();
}

// The dialog host's report of the result, where the level has one.
LevelReport* LivesCarrier::levelReport() {
    host::Object* host = dialogHost();
    return host ? host->getComponent<LevelReport>() : nullptr;
}

// Each missing component is reported and the rest of the strike still runs, so an incomplete
// pedestrian or host does not keep the level from failing.
void LivesCarrier::strikePedestrian(host::Object& pedestrian) {
    if (LevelReport* report = levelReport()) report->noteFailure("A pedestrian was hit");
    if (rules_.freezeOnStrike) switches_.setKinematic(&object(), "the vehicle", true);
    if (rules_.vibrateAfterFreeze) host::platform().vibrate();

    if (!hitsound) switches_.notSet(hitsound);
    if (auto* source = object().getComponent<host::AudioSource>()) {
        source->clip = hitsound;
        source->playOneShot(hitsound);
    } else {
        switches_.objectFault(object(), "has no AudioSource to play hitsound");
    }

    // Goes off before the dialog host's own camera is enabled to show the strike.
    if (rules_.strikeCamera) switches_.setActive(*rules_.strikeCamera, false);
    if (host::Object* host = dialogHost()) {
        if (auto* camera = host->getComponent<host::Camera>())
            camera->setEnabled(true);
        else
            switches_.objectFault(*host, "has no Camera to show the strike");
    }

    if (auto* walker = pedestrian.getComponent<CharterScript>())
        walker->setEnabled(false);
    else
        switches_.objectFault(pedestrian, "was run over but has no CharterScript to stop");
    if (auto* animation = pedestrian.getComponent<host::Animation>())
        animation->crossFade("death");
    else
        switches_.objectFault(pedestrian, "was run over but has no Animation to play \"death\"");

    startLevelFail();
}

void LivesCarrier::startLevelFail() {
    transport::startOnDialogHost(*this, dialogHost(), LevelFail());
}

// Serves both the fifth crash and a pedestrian strike. The waits add up to 0.01 + 4 = 4.01 s.
host::Routine LivesCarrier::LevelFail() {
    // Kept in the coroutine itself, so after each wait it can be asked whether the carrier still
    // exists before any member is touched.
    const host::Ref<LivesCarrier> self = object().refTo(this);
    co_await host::Wait(kFailDelay);
    if (!alive(self)) co_return;
    switches_.showButtons(rules_.failButtons, false);
    if (const transport::FieldSlot f = rules_.failFreeze) {
        if (host::Object* o = switches_.get(*f))
            switches_.setKinematic(o, switches_.nameOf(f), true);
    }
    if (rules_.failHidesPanel) switches_.setActive(lifes, false);
    co_await host::Wait(kFailDialogDelay);
    if (!alive(self)) co_return;
    // The host is looked up afresh after the wait rather than carried across it.
    if (GameDialogs* dialogs = switches_.dialogsOn(dialogHost(), "the dialog host"))
        dialogs->Dia_Failed();
}

// Finds the car through the row's field, not through the name of the struck car, so the car
// restarted is whichever one the scene assigned there.
CharterScript* LivesCarrier::trafficWalker(std::size_t row) {
    const TrafficRow& r = kTraffic[row];
    const host::Ref<host::Object>& field = this->*r.field;
    host::Object* car = switches_.get(field);
    if (!car) return nullptr;
    auto* walker = car->getComponent<CharterScript>();
    if (!walker)
        switches_.fieldFault(field, "'" + car->path() + "' has no CharterScript to restart");
    return walker;
}

host::Routine LivesCarrier::restartSequence(std::size_t row) {
    CharterScript* walker = trafficWalker(row);
    // With no walker the caller gets an empty routine, and nothing waits.
    if (!walker) return {};
    return restartWalker(walker->object().refTo(walker), kTrafficRestart);
}

void LivesCarrier::stopTraffic(host::Object& car, std::size_t row) {
    if (auto* walker = car.getComponent<CharterScript>())
        walker->setEnabled(false);
    else
        switches_.objectFault(car, "was struck but has no CharterScript to stop");

    // The sequence belongs to the car it restarts, so that a hand-over switching this vehicle
    // off cannot leave that car standing for the rest of the level.
    CharterScript* walker = trafficWalker(row);
    // The struck car has already been stopped by now; only the restart is dropped.
    if (!walker) return;
    host::Routine again = restartWalker(walker->object().refTo(walker), kTrafficRestart);
    // A car that is inactive is not given the routine; this vehicle runs the wait in its place.
    if (walker->object().activeInHierarchy())
        walker->StartCoroutine(std::move(again));
    else
        StartCoroutine(std::move(again));
}

// Like the other Again routines, only the restart half of stopTraffic: it waits 5 s and enables
// the walker of its row, here row 0, which is tc1.
host::Routine LivesCarrier::AgainBlue2() {
    return restartSequence(0);
}
host::Routine LivesCarrier::AgainBlue1() {
    return restartSequence(1);
}
host::Routine LivesCarrier::AgainYellow1() {
    return restartSequence(2);
}
host::Routine LivesCarrier::AgainRed1() {
    return restartSequence(3);
}
host::Routine LivesCarrier::AgainPurple1() {
    return restartSequence(4);
}
host::Routine LivesCarrier::AgainPurple2() {
    return restartSequence(5);
}
host::Routine LivesCarrier::AgainBlue() {
    return restartSequence(6);
}
host::Routine LivesCarrier::AgainYellow() {
    return restartSequence(7);
}
host::Routine LivesCarrier::AgainRed() {
    return restartSequence(8);
}
// Row 9 is the last valid index of the ten-row table and leads to tc10.
host::Routine LivesCarrier::AgainPurple() {
    return restartSequence(9);
}
