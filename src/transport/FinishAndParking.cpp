// The finish volume, the parking cube's hold, the parking probe and the riser.
#include "transport/FinishAndParking.h"

#include "flow/GameDialogs.h"
#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"

HOST_REGISTER_COMPONENT(TruckWoring, "TruckWoring");
HOST_REGISTER_COMPONENT(stopCar, "stopCar");
HOST_REGISTER_COMPONENT(Detection, "Detection");
HOST_REGISTER_COMPONENT(DelItSelf, "DelItSelf");

// No delay and no stop: the success dialog freezes the game itself.
void TruckWoring::OnTriggerEnter(host::Collider& other) {
    if (other.object().name != "Destination") return;
    if (GameDialogs* dialogs = switches_.dialogsOn(switches_.taggedDialogHost(), "the dialog host"))
        dialogs->Dia_Success();
}

void stopCar::bind(host::Binder<stopCar>& b) {
    b.routine("delay", &stopCar::delay);
}

void stopCar::OnTriggerEnter(host::Collider& other) {
    host::Object& cube = other.object();
    if (cube.name != "parkingcube") return;
    cube.setActive(false);  // each cube stops a vehicle once
    host::debugLog("Car Collided with the box!");
    switches_.setKinematic(&object(), "the vehicle", true);
    StartCoroutine(delay());
}

host::Routine stopCar::delay() {
    co_await host::Wait(kHold);
    switches_.setKinematic(&object(), "the vehicle", false);
}

void Detection::bind(host::Binder<Detection>& b) {
    b.field("parking", &Detection::parking)
        .field("parkingRef", &Detection::parkingRef)
        .field("status", &Detection::status);
}

void Detection::Update() {
    // Straight out of the vehicle's floor, whatever its tilt.
    if (!host::Physics::raycast(scene(), transform().position(), -transform().up(), hit_, kReach))
        return;
    const host::Object* below = hit_.object();
    if (below && below->name == "Parking" && !status) park();
}

void Detection::park() {
    host::Object* pose = switches_.get(parkingRef);
    if (!pose) return;
    switches_.setKinematic(&object(), "the vehicle", true);
    const host::Vector3 at = pose->transform().position();
    transform().setPosition({at.x, transform().position().y, at.z});
    transform().setRotation(pose->transform().rotation());
    status = true;
    switches_.setActive(parking, true);
}

// Per frame, not per second: it rises while the game is paused too.
void DelItSelf::Update() {
    host::Vector3 p = transform().localPosition();
    p.y += kRisePerFrame;
    transform().setLocalPosition(p);
}
