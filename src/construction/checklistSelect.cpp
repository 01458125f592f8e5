// Pizza counting, the once-per-launch cash reset and the car's release at the cash counter.
#include "construction/checklistSelect.h"

#include <string>

#include "common/PrefKeys.h"
#include "construction/CashMath.h"
#include "construction/TapRay.h"
#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/input/Input.h"
#include "host/physics/Collider.h"
#include "host/physics/Rigidbody.h"
#include "host/prefs/Prefs.h"
#include "host/render/Camera.h"

// Runs a counter scene by taps: the tag of the tapped object decides whether a pizza is counted or
// the car is brought in. Start clears the counters and the saved expenses for each scene, but sets
// the cash and bonus only while the static cashcheck is false. The tap on the cash counter
// activates the car objects and starts the iskin routine, which releases the car's body later.
HOST_REGISTER_COMPONENT(checklistSelect, "checklistSelect");
HOST_PROCESS_STATE(checklistSelect::countsmallpiza = 0; checklistSelect::countMediumpiza = 0;
                   checklistSelect::countlargepiza = 0; checklistSelect::cashcheck = false);

void checklistSelect::bind(host::Binder<checklistSelect>& b) {
    b.field("cam", &checklistSelect::cam)
        .field("carsedan", &checklistSelect::carsedan)
        .field("cameracar", &checklistSelect::cameracar)
        .field("canvas", &checklistSelect::canvas)
        .field("cbalance", &checklistSelect::cbalance)
        .routine("iskin", &checklistSelect::iskin);
}

void checklistSelect::Start() {
    countsmallpiza = countMediumpiza = countlargepiza = 0;
    host::Prefs& prefs = host::prefs();
    prefs.setInt(PrefKeys::expns, 0);
    // Later scenes of the same process stop here, so the cash and bonus saved so far are kept.
    if (cashcheck) return;
    prefs.setInt(PrefKeys::myCash, kStartCash);
    prefs.setInt(PrefKeys::levelbonus, kStartBonus);
    if (cbalance)
        cbalance->text = std::to_string(prefs.getInt(PrefKeys::myCash));
    else
        faults_.notSet(*this, "cbalance");
    cashcheck = true;
}

void checklistSelect::Update() {
    // Tested before cam, so an unset camera is reported on a tap and not on every idle frame.
    if (!host::input().getMouseButtonDown()) return;
    if (!cam) return faults_.notSet(*this, cam);
    host::Collider* hit = construction::tappedCollider(cam.get());
    if (!hit) return;
    const std::string& tag = hit->object().tag;
    if (tag == "pizza1")
        countPizza(countsmallpiza, "Total Number of Small Pizza");
    else if (tag == "pizza2")
        countPizza(countMediumpiza, "Total Number of MediuumPizza");
    else if (tag == "pizza3")
        countPizza(countlargepiza, "Total Number of Large Pizza");
    else if (tag == "gotocashcounter")
        gotoCashCounter();
}

// The counter is passed by reference, so one method serves the three static counts; at 2147483647
// a count stays put.
void checklistSelect::countPizza(int& counter, const char* text) {
    counter = construction::saturatingAdd(counter, 1);
    host::debugLog(text + std::to_string(counter));
}

void checklistSelect::setActive(const host::Ref<host::Object>& field) {
    if (!field) return faults_.notSet(*this, field);
    field->setActive(true);
}

void checklistSelect::gotoCashCounter() {
    setActive(carsedan);
    setActive(cameracar);
    setActive(canvas);
    // Started after the activations, so the car is already in the scene during the wait. A second
    // tap starts another routine, which merely clears the same flag again.
    StartCoroutine(iskin());
}

host::Routine checklistSelect::iskin() {
    co_await host::Wait(kCarRelease);
    // Checked after the wait, because the reference is used only now, a second after the tap.
    if (!carsedan) {
        faults_.notSet(*this, "carsedan");
        co_return;
    }
    if (auto* body = carsedan->getComponent<host::Rigidbody>())
        body->isKinematic = false;
    else
        faults_.report(*this, "carsedan", "has no Rigidbody to release");
}
