// The arrival at "truckDesCube" and the delayed success dialog.
#include "air/PlaneController.h"

#include "air/AirEndings.h"
#include "flow/GameDialogs.h"
#include "host/core/Object.h"
#include "host/physics/Physics.h"

// Entering the trigger of the object named "truckDesCube" ends the flight once: the cube and `des`
// are hidden, the plane's own body is made kinematic, and a coroutine shows the success dialog
// after a wait.
HOST_REGISTER_COMPONENT(PlaneController, "PlaneController");

void PlaneController::bind(host::Binder<PlaneController>& b) {
    b.field("des", &PlaneController::des)
        .routine("showSuccessDailog", &PlaneController::showSuccessDailog);
}

void PlaneController::OnTriggerEnter(host::Collider& other) {
    host::Object& cube = other.object();
    // `arrived_` latches, so a second entry cannot start another dialog.
    if (cube.name != "truckDesCube" || arrived_) return;
    arrived_ = true;
    cube.setActive(false);
    if (des)
        des->setActive(false);
    else
        faults_.notSet(*this, "des");
    // Kinematic also makes a FlightControl on this object stop steering. A missing body or `des`
    // is reported, but the success sequence still starts.
    if (auto* body = object().getComponent<host::Rigidbody>())
        body->isKinematic = true;
    else
        faults_.report(*this, "", "finds no Rigidbody on its own object to stop");
    StartCoroutine(showSuccessDailog());
}

// The time scale is left alone: the success dialog freezes the game itself.
host::Routine PlaneController::showSuccessDailog() {
    co_await host::Wait(kSuccessWait);
    if (GameDialogs* dialogs = air::dialogHost(*this, faults_)) dialogs->Dia_Success();
}
