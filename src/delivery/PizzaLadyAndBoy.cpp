// The short pizza delivery and the timed pizza prop.
#include "delivery/PizzaLadyAndBoy.h"

#include "flow/GameDialogs.h"
#include "host/anim/Animation.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"
#include "host/physics/Collider.h"

// Drives two props by engine callbacks and coroutines. Trigger entries, told apart by the other
// object's name, take maincharacter from walking to driving and then to the finished delivery,
// whose coroutine waits, stops game time and asks the dialog host for the success dialog.
// pizzaboy1 needs no trigger: Start launches its only coroutine. Both classes start coroutines by
// the name registered in bind, so the two strings must stay the same.
HOST_REGISTER_COMPONENT(maincharacter, "maincharacter");
HOST_REGISTER_COMPONENT(pizzaboy1, "pizzaboy1");

void maincharacter::bind(host::Binder<maincharacter>& b) {
    using C = maincharacter;
    b.field("arrowmen", &C::arrowmen)
        .field("pizzalady", &C::pizzalady)
        .field("canvas", &C::canvas)
        .field("carcamera", &C::carcamera)
        .field("joystick", &C::joystick)
        .field("arrowcar", &C::arrowcar)
        .field("character", &C::character)
        .field("charactersit", &C::charactersit)
        .field("gas", &C::gas)
        .field("brake", &C::brake)
        .field("handbrake", &C::handbrake)
        .field("right", &C::right)
        .field("left", &C::left)
        .field("kkmh", &C::kkmh)
        .field("rpm", &C::rpm)
        .field("carcontrol", &C::carcontrol)
        .routine("lvlcomplete2", &C::lvlcomplete2);
}

// The names must match exactly, and an entry by an object with another name does nothing.
void maincharacter::OnTriggerEnter(host::Collider& other) {
    const std::string& name = other.object().name;
    if (name == "Cubecollidecar") intoCar(other);
    if (name == "Parkingpizadelivery2") delivered();
}

void maincharacter::intoCar(host::Collider& cube) {
    // The cube's box collider goes off so the car is entered once.
    if (auto* box = cube.object().getComponent<host::BoxCollider>())
        box->setEnabled(false);
    else {
        // Without a BoxCollider the collider that fired this trigger goes off instead, so it
        // cannot start the switch to driving again.
        switches_.objectFault(cube.object(), "has no BoxCollider to switch off");
        cube.setEnabled(false);
    }
    switches_.setActive(canvas, true);
    switches_.setActive(carcamera, true);
    switches_.setActive(joystick, false);
    switches_.setActive(charactersit, true);
    switches_.setActive(arrowcar, true);
    const transport::FieldSlot buttons[] = {&gas, &brake, &handbrake, &right, &left};
    switches_.showButtons(buttons, true);
    switches_.setActive(kkmh, true);
    switches_.setActive(rpm, true);
    switches_.setActive(carcontrol, true);
    // The walking character goes off last, once the camera, the seated character and the driving
    // controls have been switched on.
    switches_.setActive(character, false);
}

// The parking spot stays a trigger; only its first entry counts, so one dialog is queued.
void maincharacter::delivered() {
    if (delivered_) return;
    // Set before the coroutine starts, since a second run of lvlcomplete2 would ask for the
    // success dialog again.
    delivered_ = true;
    switches_.setActive(joystick, false);
    switches_.setActive(arrowmen, false);
    if (auto* anim = object().getComponent<host::Animation>())
        anim->crossFade("idle");
    else
        switches_.ownerFault("its object has no Animation to play \"idle\"");
    switches_.setActive(pizzalady, true);
    StartCoroutine("lvlcomplete2");
}

host::Routine maincharacter::lvlcomplete2() {
    co_await host::Wait(kWinDelay);
    // Dia_Success also sets the time scale to 0, so this line matters when no dialog host is
    // found: the game then still stops.
    host::time().timeScale = 0;
    if (GameDialogs* d = switches_.dialogsOn(switches_.taggedDialogHost(), "the dialog host"))
        d->Dia_Success();
}

void pizzaboy1::bind(host::Binder<pizzaboy1>& b) {
    b.field("pizzaboyBox", &pizzaboy1::pizzaboyBox)
        .field("pizza", &pizzaboy1::pizza)
        .field("animationBaba", &pizzaboy1::animationBaba)
        .routine("pizzaboy", &pizzaboy1::pizzaboy);
}

void pizzaboy1::Start() {
    StartCoroutine("pizzaboy");
}

// Two waits of kStep put the swap at 10.7 s and the removal at 21.4 s. A missing animationBaba or
// Animation skips only the clip; the swap and the removal still take place.
host::Routine pizzaboy1::pizzaboy() {
    co_await host::Wait(kStep);
    switches_.setActive(pizzaboyBox, false);
    switches_.setActive(pizza, true);
    if (host::Object* baba = switches_.get(animationBaba)) {
        if (auto* anim = baba->getComponent<host::Animation>())
            anim->play("idlebaba");
        else
            switches_.fieldFault("animationBaba", "'" + baba->path() + "' has no Animation");
    }
    co_await host::Wait(kStep);
    // This destroys the object that carries this component, so it has to stay the last step.
    scene().destroy(object());
}
