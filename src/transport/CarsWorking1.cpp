// Car 2's hand-over at "Destination 2", written as the three step lists of its variants.
#include "transport/CarsWorking1.h"

#include <array>

#include "host/core/Object.h"
#include "host/core/Scene.h"

// Turns car 2's arrival at "Destination 2" into a fixed sequence of switches. The trigger handler
// picks a step list by scene index, makes three changes common to the variants, then runs the list
// in order through SceneSwitches. The lists are constant tables of an action and a pointer to
// member, so one table serves whichever instance runs it. The constructor sets up the inherited
// crash counting separately, by handing the base class its counter and rules.
HOST_REGISTER_COMPONENT(CarsWorking1, "CarsWorking1");

void CarsWorking1::bind(host::Binder<CarsWorking1>& b) {
    bindLives(b);
    b.field("lifecountcar2", &CarsWorking1::lifecountcar2)
        .field("car2original", &CarsWorking1::car2original)
        .field("car2camera", &CarsWorking1::car2camera)
        .field("car2fake", &CarsWorking1::car2fake)
        .field("lifecar2", &CarsWorking1::lifecar2)
        .field("carrace", &CarsWorking1::carrace)
        .field("carbrake", &CarsWorking1::carbrake)
        .field("carhandbrake", &CarsWorking1::carhandbrake)
        .field("carleft", &CarsWorking1::carleft)
        .field("carright", &CarsWorking1::carright)
        .field("destination2", &CarsWorking1::destination2)
        .field("arrow2", &CarsWorking1::arrow2)
        .field("truck", &CarsWorking1::truck)
        .field("truckfake", &CarsWorking1::truckfake)
        .field("truckcamera", &CarsWorking1::truckcamera)
        .field("truckrace", &CarsWorking1::truckrace)
        .field("truckbrake", &CarsWorking1::truckbrake)
        .field("truckhandbrake", &CarsWorking1::truckhandbrake)
        .field("truckleft", &CarsWorking1::truckleft)
        .field("truckright", &CarsWorking1::truckright)
        .field("destination3", &CarsWorking1::destination3)
        .field("car1fake", &CarsWorking1::car1fake)
        .field("lifecar1", &CarsWorking1::lifecar1)
        .field("slope1", &CarsWorking1::slope1)
        .field("slope2", &CarsWorking1::slope2);
}

CarsWorking1::CarsWorking1() {
    CarrierRules r;
    // Takes the place of the default "Boy", so hitting something tagged "Boy" costs this car a
    // life.
    r.exemptTag = "Truck";
    r.freezeOnStrike = true;
    r.vibrateAfterFreeze = true;
    // The slots are addresses of this object's own fields, so references bound after construction
    // are still seen when LevelFail reads them.
    r.failButtons = carButtons();
    r.failHidesPanel = false;
    // The base keeps the address of lifecountcar2 and counts crashes straight into that bound
    // field.
    configure(lifecountcar2, r);
}

std::array<transport::FieldSlot, 5> CarsWorking1::carButtons() {
    return {&carrace, &carbrake, &carhandbrake, &carleft, &carright};
}

std::array<transport::FieldSlot, 5> CarsWorking1::truckButtons() {
    return {&truckrace, &truckbrake, &truckhandbrake, &truckleft, &truckright};
}

namespace {

using C = CarsWorking1;
using A = CarsWorking1::Act;

// Levels 1, 3, 5, 7, 9: the truck takes over with its camera, buttons and panel.
const std::array<C::Step, 9> kTruckTakesOver{{
    {A::Off, &C::car2camera},
    {A::Off, &C::truckfake},
    {A::On, &C::truck},
    {A::On, &C::truckcamera},
    {A::HideCarButtons, nullptr},
    {A::ShowTruckButtons, nullptr},
    {A::Off, &C::lifecar2},
    {A::On, &C::lifes},
    {A::Off, &C::car2original},
}};

// Levels 2, 6, 10: only the view moves to the truck; the buttons stay as they are.
const std::array<C::Step, 10> kViewMoves{{
    {A::Off, &C::lifecar2},
    {A::On, &C::lifecar1},
    {A::Off, &C::car2camera},
    {A::On, &C::truckfake},
    {A::On, &C::truck},
    {A::Off, &C::slope2},
    {A::On, &C::slope1},
    {A::On, &C::truckcamera},
    {A::Off, &C::car1fake},
    {A::Off, &C::car2original},
}};

// Levels 4, 8: the truck takes over, car 2's look-alike is left and both ramps go.
const std::array<C::Step, 13> kTruckTakesOverRampsGo{{
    {A::Off, &C::lifecar2},
    {A::On, &C::lifes},
    {A::Off, &C::car2camera},
    {A::Off, &C::truckfake},
    {A::On, &C::truck},
    {A::Off, &C::slope2},
    {A::Off, &C::slope1},
    {A::On, &C::truckcamera},
    {A::Off, &C::car1fake},
    {A::On, &C::car2fake},
    {A::HideCarButtons, nullptr},
    {A::ShowTruckButtons, nullptr},
    {A::Off, &C::car2original},
}};

}  // namespace

// The scene index is the level number plus 2: index 7 is level 5 and gets kTruckTakesOver, index 6
// is level 4 and gets the list that removes both ramps. The returned span views a constant table,
// so it stays valid after the call.
std::span<const CarsWorking1::Step> CarsWorking1::handOverSteps(int i) {
    if (i == 3 || i == 5 || i == 7 || i == 9 || i == 11) return kTruckTakesOver;
    if (i == 4 || i == 8 || i == 12) return kViewMoves;
    if (i == 6 || i == 10) return kTruckTakesOverRampsGo;
    return {};
}

// Only Off and On read step.field; the two button actions carry a null pointer there and must not
// dereference it.
void CarsWorking1::run(const Step& step) {
    switch (step.act) {
        case Act::Off:
            return switches_.setActive(this->*step.field, false);
        case Act::On:
            return switches_.setActive(this->*step.field, true);
        case Act::HideCarButtons:
            return switches_.showButtons(carButtons(), false);
        case Act::ShowTruckButtons:
            return switches_.showButtons(truckButtons(), true);
    }
}

void CarsWorking1::OnTriggerEnter(host::Collider& other) {
    if (other.object().name != "Destination 2") return;
    const auto steps = handOverSteps(scene().buildIndex());
    // Leaving before the first switch keeps the goal and arrow as they are in scenes without a
    // hand-over.
    if (steps.empty()) return;
    switches_.setActive(destination2, false);
    switches_.setActive(destination3, true);
    switches_.setActive(arrow2, false);
    // List order is kept, and each list ends by switching car2original off, after the truck and
    // its camera are on.
    for (const Step& s : steps) run(s);
}
