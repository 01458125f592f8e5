// The truck's goal: win where the level ends with the truck, hand over to car 1 where car 1
// still has its own goal to reach.
#include "transport/TruckWorking.h"

#include "flow/GameDialogs.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"

// Touching the goal takes one of two paths, chosen by the scene's build index. `win` stops the
// truck and starts LevelComplete, which shows the success dialog after a delay; `handOver`
// switches the truck's objects off and car 1's on, so that play goes on. Losing lives is left to
// LivesCarrier, which the constructor sets up with this truck's rules.
HOST_REGISTER_COMPONENT(TruckWorking, "TruckWorking");

void TruckWorking::bind(host::Binder<TruckWorking>& b) {
    bindLives(b);
    b.field("lifecount", &TruckWorking::lifecount)
        .field("destination3", &TruckWorking::destination3)
        .field("arrow3", &TruckWorking::arrow3)
        .field("truckoriginal", &TruckWorking::truckoriginal)
        .field("truckcamera", &TruckWorking::truckcamera)
        .field("truckrace", &TruckWorking::truckrace)
        .field("truckbrake", &TruckWorking::truckbrake)
        .field("truckhandbrake", &TruckWorking::truckhandbrake)
        .field("truckleft", &TruckWorking::truckleft)
        .field("truckright", &TruckWorking::truckright)
        .field("truck2fake", &TruckWorking::truck2fake)
        .field("car1", &TruckWorking::car1)
        .field("car1fake", &TruckWorking::car1fake)
        .field("car1camera", &TruckWorking::car1camera)
        .field("car1lifes", &TruckWorking::car1lifes)
        .field("carrace", &TruckWorking::carrace)
        .field("carbrake", &TruckWorking::carbrake)
        .field("carhandbrake", &TruckWorking::carhandbrake)
        .field("carleft", &TruckWorking::carleft)
        .field("carright", &TruckWorking::carright)
        .field("destination", &TruckWorking::destination)
        .routine("LevelComplete", &TruckWorking::LevelComplete);
}

TruckWorking::TruckWorking() {
    CarrierRules r;
    r.exemptTag = "Boy";
    r.freezeOnStrike = true;
    r.strikeCamera = &truckcamera;
    r.failButtons = truckButtons();
    r.failHidesPanel = true;
    configure(lifecount, r);
}

// One list serves both the fail rules and the switches in `win` and `handOver`. The constructor
// calls this before the references are filled, so it may only take addresses, not read the fields.
std::array<transport::FieldSlot, 5> TruckWorking::truckButtons() {
    return {&truckrace, &truckbrake, &truckhandbrake, &truckleft, &truckright};
}

std::array<transport::FieldSlot, 5> TruckWorking::carButtons() {
    return {&carrace, &carbrake, &carhandbrake, &carleft, &carright};
}

// The build index is the level number plus 2: level 1 is index 3 and level 9 is index 11. The
// hand-over levels 4 and 8 are likewise 6 and 10.
bool TruckWorking::winsAt(int i) {
    return i == 3 || i == 5 || i == 7 || i == 9 || i == 11;
}
bool TruckWorking::handsOverAt(int i) {
    return i == 6 || i == 10;
}

void TruckWorking::OnTriggerEnter(host::Collider& other) {
    // The goal is known by its exact object name, so renaming it in a scene stops both outcomes.
    if (other.object().name != "Destination 3") return;
    // An index in neither list, such as 4, leaves the touch without effect.
    const int index = scene().buildIndex();
    if (winsAt(index))
        win();
    else if (handsOverAt(index))
        handOver();
}

void TruckWorking::win() {
    // A kinematic body is not moved by forces, so the truck stays put while the dialog is awaited.
    switches_.setKinematic(&object(), "the truck", true);
    switches_.setActive(destination3, false);
    switches_.setActive(arrow3, false);
    switches_.showButtons(truckButtons(), false);
    transport::startOnDialogHost(*this, dialogHost(), LevelComplete());
}

// The truck is not frozen: its drivable object goes and truck2fake stands in its place.
void TruckWorking::handOver() {
    switches_.setActive(destination3, false);
    switches_.setActive(destination, true);
    switches_.setActive(arrow3, false);
    switches_.setActive(lifes, false);
    switches_.setActive(car1lifes, true);
    switches_.setActive(car1, true);
    switches_.setActive(car1fake, false);
    switches_.setActive(truckcamera, false);
    switches_.setActive(car1camera, true);
    switches_.setActive(truck2fake, true);
    switches_.showButtons(carButtons(), true);
    // Hidden after car 1's buttons are shown: an object listed in both sets would end up off.
    switches_.showButtons(truckButtons(), false);
    switches_.setActive(truckoriginal, false);
}

host::Routine TruckWorking::LevelComplete() {
    // Taken before the wait, because this object may be destroyed during it. After the wait no
    // member may be used until `self` has been tested.
    const host::Ref<TruckWorking> self = object().refTo(this);
    co_await host::Wait(kCompleteDelay);
    if (!self || self->object().destroyed()) co_return;
    switches_.setActive(lifes, false);
    // Without dialogs on the tagged host the routine ends with the lives panel hidden and no
    // success dialog.
    if (GameDialogs* dialogs = switches_.dialogsOn(switches_.taggedDialogHost(), "the dialog host"))
        dialogs->Dia_Success();
}
