// The delivery story's contact handler, its get-in and get-out steps and the five sequences
// that end at the customer's door.
#include "delivery/CartoonBoyWorking.h"

#include <string>

#include "common/CharterScript.h"
#include "flow/GameDialogs.h"
#include "host/anim/Animation.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/core/Transform.h"
#include "host/physics/Physics.h"
#include "host/render/Camera.h"

// The carrying flag's process reset lives with the walker that reads it (JoystickWalkers.cpp).
HOST_REGISTER_COMPONENT(CartoonBoyWorking, "CartoonBoyWorking");

namespace {

// Seconds between the touch on a door and the first step of its sequence.
constexpr float kFirstWait = 0.1f;
// Seconds from the hand-over to what follows it: the success dialog in LvlComplete, the return of
// control in SecondCustomer.
constexpr float kHandOverWait = 0.5f;

}  // namespace

// customerDoor starts its sequences by the routine names bound here, so a name changed in one
// place must change in the other.
void CartoonBoyWorking::bind(host::Binder<CartoonBoyWorking>& b) {
    using C = CartoonBoyWorking;
    b.field("pizzabox", &C::pizzabox)
        .field("pizzaboxfake", &C::pizzaboxfake)
        .field("pizzacounter", &C::pizzacounter)
        .field("drivecar", &C::drivecar)
        .field("drivecar2", &C::drivecar2)
        .field("destination", &C::destination)
        .field("destination2", &C::destination2)
        .field("destination3", &C::destination3)
        .field("destination4", &C::destination4)
        .field("race", &C::race)
        .field("brake", &C::brake)
        .field("handbrake", &C::handbrake)
        .field("left", &C::left)
        .field("right", &C::right)
        .field("joystick", &C::joystick)
        .field("boy", &C::boy)
        .field("maincamera", &C::maincamera)
        .field("carcamera", &C::carcamera)
        .field("outofcarbtn", &C::outofcarbtn)
        .field("car", &C::car)
        .field("arrow_counter", &C::arrow_counter)
        .field("arrow_car", &C::arrow_car)
        .field("arrow_destination", &C::arrow_destination)
        .field("arrow_destination2", &C::arrow_destination2)
        .field("arrow_of_car", &C::arrow_of_car)
        .field("arrow_of_car2", &C::arrow_of_car2)
        .field("lifes", &C::lifes)
        .field("pizzaboy", &C::pizzaboy)
        .field("customer", &C::customer)
        .method("OutOfCar", &C::OutOfCar)
        .routine("LvlComplete", &C::LvlComplete)
        .routine("SecondCustomer", &C::SecondCustomer)
        .routine("LvlComplete2", &C::LvlComplete2)
        .routine("LvlComplete3", &C::LvlComplete3)
        .routine("LvlComplete4", &C::LvlComplete4);
}

// Pointers to the fields themselves, in one list for both getIn and OutOfCar, so the buttons shown
// on getting in are the same ones hidden on getting out.
std::array<transport::FieldSlot, 5> CartoonBoyWorking::buttons() {
    return {&race, &brake, &handbrake, &left, &right};
}

// The flag is static, so a scene left while the boy was carrying would otherwise hand its carrying
// clips to the next one.
void CartoonBoyWorking::Start() {
    pizzawalk = false;
}

// Dispatches on the exact name of the touched object. Names without a rule fall through to
// customerDoor, which ignores what it does not know, so contacts with the ground or walls change
// nothing.
void CartoonBoyWorking::OnControllerColliderHit(const host::ControllerColliderHit& hit) {
    host::Object* touched = hit.collider ? &hit.collider->object() : hit.object;
    // One move can report the same object more than once, and contacts reach us after the
    // step: an object switched off by an earlier contact must not fire again.
    if (!touched || touched->destroyed() || !touched->activeInHierarchy()) return;
    const std::string& name = touched->name;

    if (name == "Pizza Counter") pickUpPizza();
    if (name == "DriveCar") {
        switches_.setActive(drivecar, false);
        getIn();
        switches_.setActive(destination, true);
        cameraToCar();
        switches_.setActive(arrow_destination, true);
        switches_.setActive(arrow_of_car, true);
        switches_.setActive(lifes, true);
        switches_.setActive(destination2, false);
    }
    if (name == "DriveCar (1)") {
        // This branch switches off the very object that was touched, while the first car's branch
        // goes through the drivecar field. Either way the marker should be gone before the boy
        // gets in, so that a repeated contact finds it inactive.
        touched->setActive(false);
        getIn();
        switches_.setActive(destination3, true);
        cameraToCar();
        switches_.setActive(arrow_destination2, true);
        switches_.setActive(arrow_of_car2, true);
        switches_.setActive(lifes, true);
        switches_.setActive(destination4, false);
    }
    customerDoor(*touched, scene().buildIndex());
}

// Opens the driving leg: the car marker and its arrow come on as the counter goes off. pizzawalk
// and pizzaboxfake change together here and again in handOver, so the carrying clips match the box
// in his hands.
void CartoonBoyWorking::pickUpPizza() {
    switches_.setActive(pizzacounter, false);
    pizzawalk = true;
    switches_.setActive(pizzabox, false);
    switches_.setActive(pizzaboxfake, true);
    switches_.setActive(drivecar, true);
    switches_.setActive(arrow_counter, false);
    switches_.setActive(arrow_car, true);
}

// Swaps walking controls for driving controls, for either car marker. The cameras and the car's
// physics are left to cameraToCar, which both callers run afterwards.
void CartoonBoyWorking::getIn() {
    switches_.setActive(boy, false);
    switches_.showButtons(buttons(), true);
    switches_.setActive(joystick, false);
    switches_.setActive(outofcarbtn, true);
}

// The walking camera's object stays active: it is the dialog host, and the countdown and the
// dialogs on it must keep running while the boy drives.
void CartoonBoyWorking::cameraToCar() {
    walker(false);
    // A kinematic body ignores forces, so the car has to be made non-kinematic before it can be
    // driven. OutOfCar sets it back.
    switches_.setKinematic(switches_.get(car), switches_.nameOf(&car), false);
    switches_.setActive(carcamera, true);
    switches_.setActive(arrow_car, false);
}

// Switches the Camera component and not its object, so whatever else sits on that object keeps
// running.
void CartoonBoyWorking::walker(bool on) {
    host::Object* cam = switches_.get(maincamera);
    if (!cam) return;
    auto* camera = cam->getComponent<host::Camera>();
    if (!camera) return switches_.fieldFault("maincamera", "'" + cam->path() + "' has no Camera");
    camera->setEnabled(on);
}

// Picks a sequence from the door name and the scene index. In scene 5, for example, "Destination
// (1)" runs SecondCustomer and "Destination (3)" later runs LvlComplete, while in scene 4
// "Destination (1)" runs LvlComplete2 and "Destination (3)" has no rule. Without a rule the door
// stays active and nothing starts.
bool CartoonBoyWorking::customerDoor(host::Object& door, int i) {
    const bool first = door.name == "Destination (1)";
    const bool third = door.name == "Destination (3)";
    if (!first && !third) return false;
    const char* sequence = nullptr;
    if (first && (i == 3 || i == 9))
        sequence = "LvlComplete";
    else if (first && (i == 4 || i == 8))
        sequence = "LvlComplete2";
    else if (first && (i == 5 || i == 7 || i == 12))
        sequence = "SecondCustomer";
    else if (third && (i == 5 || i == 7 || i == 12)) {
        // handOver clears arrow_destination but not this second arrow, so it has to go here.
        switches_.setActive(arrow_destination2, false);
        sequence = "LvlComplete";
    } else if (first && (i == 6 || i == 11))
        sequence = "LvlComplete3";
    else if (first && i == 10)
        sequence = "LvlComplete4";
    if (!sequence) return false;

    // The door goes off at once, not after the sequence's first wait, so further contacts reported
    // for it are dropped by the active check in OnControllerColliderHit.
    door.setActive(false);
    // SecondCustomer is a halfway stop and leaves ending_ false, which lets the third door still
    // start LvlComplete. The std::string makes this a comparison of text; two plain char pointers
    // would be compared by address.
    const bool ends = std::string(sequence) != "SecondCustomer";
    // A second door of the same name must not queue a second dialog.
    if (ends && ending_) return true;
    ending_ = ending_ || ends;
    StartCoroutine(sequence);
    return true;
}

// The part common to LvlComplete and SecondCustomer. It takes the joystick away, so a sequence
// after which play goes on has to switch it on again.
void CartoonBoyWorking::handOver() {
    switches_.setActive(arrow_destination, false);
    switches_.setActive(joystick, false);
    pizzawalk = false;
    switches_.setActive(pizzaboxfake, false);
    crossFade(boy, "idle");
}

// An unset field or an object without an Animation skips just the fade; the calling sequence runs
// on to its remaining steps.
void CartoonBoyWorking::crossFade(const host::Ref<host::Object>& field, const char* clip) {
    host::Object* o = switches_.get(field);
    if (!o) return;
    auto* anim = o->getComponent<host::Animation>();
    if (!anim) return switches_.fieldFault(field, "'" + o->path() + "' has no Animation");
    anim->crossFade(clip);
}

// The dialogs are looked up on the walking camera's object, which is why driving disables that
// object's Camera and never the object.
void CartoonBoyWorking::success() {
    if (GameDialogs* d =
            switches_.dialogsOn(switches_.get(maincamera), switches_.nameOf(&maincamera)))
        d->Dia_Success();
}

host::Routine CartoonBoyWorking::LvlComplete() {
    co_await host::Wait(kFirstWait);
    handOver();
    co_await host::Wait(kHandOverWait);
    success();
}

// Ends the first delivery without a success dialog and sets up the next drive: the joystick
// returns, the arrow to the car that cameraToCar had hidden comes back, and drivecar2 replaces
// drivecar as the marker to walk to.
host::Routine CartoonBoyWorking::SecondCustomer() {
    co_await host::Wait(kFirstWait);
    handOver();
    co_await host::Wait(kHandOverWait);
    switches_.setActive(joystick, true);
    switches_.setActive(arrow_car, true);
    switches_.setActive(drivecar, false);
    switches_.setActive(drivecar2, true);
    switches_.setActive(customer, false);
}

namespace {

// Returns null when the character or its CharterScript is lacking. The callers then skip the
// walking step alone, so the delivery still reaches its success dialog.
CharterScript* pathWalker(transport::SceneSwitches& s, const host::Ref<host::Object>& pizzaboy) {
    host::Object* o = s.get(pizzaboy);
    if (!o) return nullptr;
    auto* walker = o->getComponent<CharterScript>();
    if (!walker) s.fieldFault("pizzaboy", "'" + o->path() + "' has no CharterScript");
    return walker;
}

}  // namespace

// The second character walks the pizza over while the boy waits; then the box stands free.
host::Routine CartoonBoyWorking::pizzaBoyDelivery(float walkSeconds) {
    // Runs on timers and does not check that the character has arrived, so walkSeconds must fit
    // the length of the path. With 9 seconds the dialog comes 0.1 + 9 + 2 = 11.1 seconds after the
    // touch; with 7 it comes after 9.1.
    co_await host::Wait(kFirstWait);
    switches_.setActive(arrow_destination, false);
    switches_.setActive(joystick, false);
    crossFade(boy, "idle");
    switches_.setActive(pizzaboxfake, true);
    if (CharterScript* w = pathWalker(switches_, pizzaboy)) w->setEnabled(true);
    crossFade(pizzaboy, "pizzawalk");
    co_await host::Wait(walkSeconds);
    switches_.setActive(pizzaboxfake, false);
    crossFade(pizzaboy, "idle");
    // Looked up afresh instead of being kept from before the wait, since the object or its
    // component may have gone in the meantime.
    if (CharterScript* w = pathWalker(switches_, pizzaboy)) w->setEnabled(false);
    switches_.setActive(pizzabox, true);
    co_await host::Wait(2.0f);
    success();
}

// Hands back the shared routine itself, so the two variants differ in nothing but the walking
// time.
host::Routine CartoonBoyWorking::LvlComplete2() {
    return pizzaBoyDelivery(9.0f);
}

host::Routine CartoonBoyWorking::LvlComplete3() {
    return pizzaBoyDelivery(7.0f);
}

// The variant without a walking character: the box appears at the door after 0.1 seconds and the
// dialog follows 2 seconds later.
host::Routine CartoonBoyWorking::LvlComplete4() {
    co_await host::Wait(kFirstWait);
    switches_.setActive(arrow_destination, false);
    switches_.setActive(joystick, false);
    crossFade(boy, "idle");
    switches_.setActive(pizzabox, true);
    co_await host::Wait(2.0f);
    success();
}

// Undoes getIn and cameraToCar, but leaves arrows, destinations and lifes as they are. The
// position is set before the boy is shown, so he does not appear at his old place. With the car at
// x = 10 and its right axis along +x, he is put at x = 12.5. Without a car he gets out where this
// object already stands.
void CartoonBoyWorking::OutOfCar() {
    host::Object* c = switches_.get(car);
    if (c) {
        const host::Transform& t = c->transform();
        transform().setPosition(t.position() + t.right() * kGetOutDistance);
        // Without its buttons nobody drives the car; hold it where it was left.
        switches_.setKinematic(c, "car", true);
    }
    switches_.setActive(boy, true);
    switches_.setActive(joystick, true);
    switches_.showButtons(buttons(), false);
    switches_.setActive(carcamera, false);
    walker(true);
    switches_.setActive(outofcarbtn, false);
}
