// The destination reward and the fail contact of the walking player.
#include "construction/CollisionDetection.h"

#include <string>

#include "common/PrefKeys.h"
#include "construction/CashMath.h"
#include "flow/GameDialogs.h"
#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"
#include "host/physics/Physics.h"
#include "host/prefs/Prefs.h"

// Turns the contacts of a character controller into the win or the loss of a scene. Touching the
// destination pays the reward into the saved cash, stops game time and shows the success dialog;
// touching a fail object shows the failure dialog and stops time too. Both paths end by hiding the
// controls. The static val limits the reward to one payment, and Start clears it because a static
// outlives the scene.
HOST_REGISTER_COMPONENT(CollisionDetection, "CollisionDetection");
HOST_PROCESS_STATE(CollisionDetection::val = false);

void CollisionDetection::bind(host::Binder<CollisionDetection>& b) {
    b.field("controls", &CollisionDetection::controls)
        .field("playerCube", &CollisionDetection::playerCube)
        .field("tmCash", &CollisionDetection::tmCash);
}

void CollisionDetection::Start() {
    val = false;
    if (!playerCube) return faults_.notSet(*this, playerCube);
    playerCube->setActive(false);
}

void CollisionDetection::OnControllerColliderHit(const host::ControllerColliderHit& hit) {
    if (!hit.collider) return;
    // The names and tags are read now: the dialogs below may switch the object off.
    const std::string name = hit.collider->object().name;
    const std::string tag = hit.collider->object().tag;
    host::debugLog(name);
    if (name == "destination") {
        host::debugLog(name);
        if (!val) reachDestination();
    }
    // Not an else: name and tag are tested apart, so an object that matches both runs both
    // endings.
    if (tag == "fail") fail();
}

void CollisionDetection::reachDestination() {
    host::Prefs& prefs = host::prefs();
    // The sum is capped: 500 becomes 600, while 2147483600 becomes 2147483647.
    const int cash = construction::saturatingAdd(prefs.getInt(PrefKeys::myCash), kReward);
    prefs.setInt(PrefKeys::myCash, cash);
    if (tmCash)
        tmCash->text = std::to_string(cash);
    else
        faults_.notSet(*this, "tmCash");
    // Set along with the payment, so a further contact with the destination pays nothing.
    val = true;
    host::time().timeScale = 0;
    if (GameDialogs* d = dialogs()) d->Dia_Success();
    hideControls();
}

void CollisionDetection::fail() {
    if (GameDialogs* d = dialogs()) d->Dia_Failed();
    host::time().timeScale = 0;
    hideControls();
}

// Looks the host up afresh on each call and gives null when the object or its component is
// missing; the callers then skip the dialog but still stop time and hide the controls.
GameDialogs* CollisionDetection::dialogs() {
    host::Object* host = scene().findWithTag("MainCamera");
    if (!host) {
        faults_.report(*this, "", "finds no active object tagged \"MainCamera\" (the dialog host)");
        return nullptr;
    }
    auto* d = host->getComponent<GameDialogs>();
    if (!d)
        faults_.report(*this, "", "finds no GameDialogs on the dialog host '" + host->path() + "'");
    return d;
}

void CollisionDetection::hideControls() {
    if (!controls) return faults_.notSet(*this, controls);
    controls->setActive(false);
}
