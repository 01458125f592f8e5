// The pizza car's column of the carriers' differences.
#include "transport/PizzaCarWorking.h"

// Fits the shared lives carrier to this vehicle: the constructor fills a CarrierRules and passes
// it to `configure`, and `bind` exposes the fields those rules point at.
HOST_REGISTER_COMPONENT(PizzaCarWorking, "PizzaCarWorking");

void PizzaCarWorking::bind(host::Binder<PizzaCarWorking>& b) {
    bindLives(b);
    b.field("lifecount", &PizzaCarWorking::lifecount)
        .field("car", &PizzaCarWorking::car)
        .field("maincamera", &PizzaCarWorking::maincamera)
        .field("carcamera", &PizzaCarWorking::carcamera)
        .field("race", &PizzaCarWorking::race)
        .field("brake", &PizzaCarWorking::brake)
        .field("handbrake", &PizzaCarWorking::handbrake)
        .field("left", &PizzaCarWorking::left)
        .field("right", &PizzaCarWorking::right);
}

PizzaCarWorking::PizzaCarWorking() {
    CarrierRules r;
    r.exemptTag = "Boy";
    r.logLifeEachFrame = true;
    r.freezeOnStrike = false;  // LevelFail freezes `car` 0.01 s later
    // The rules take the addresses of the fields, because the references themselves are still
    // empty during construction and are filled afterwards.
    r.strikeCamera = &carcamera;
    r.dialogHost = &maincamera;
    r.failButtons = {&race, &brake, &handbrake, &left, &right};
    r.failFreeze = &car;
    r.failHidesPanel = true;
    configure(lifecount, r);
}
