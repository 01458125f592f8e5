// The horse transport's contact rules, their step lists and the success sequence.
#include "delivery/HorseWorking.h"

#include "delivery/JoystickWalkers.h"
#include "flow/GameDialogs.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/physics/Physics.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "packages/vehicle/FollowCamera.h"
#include "packages/vehicle/VehicleButtons.h"
#include "packages/vehicle/VehicleDrive.h"

// Turns a touch on a goal into the next stage of a two-horse delivery. Both contact callbacks pass
// the touched object's name to one lookup, which takes the rule for that goal from the loaded
// scene's row and runs its list of steps. A rule hands control to the other horse, hands it to the
// truck, or starts the delayed success dialog. Each component keeps its own completion flag, but
// the flags of the whole scene are checked before a success sequence starts.
HOST_REGISTER_COMPONENT(HorseWorking, "HorseWorking");

void HorseWorking::bind(host::Binder<HorseWorking>& b) {
    b.field("horseplayer1", &HorseWorking::horseplayer1)
        .field("horseplayer2", &HorseWorking::horseplayer2)
        .field("horsedummy1", &HorseWorking::horsedummy1)
        .field("horsedummy2", &HorseWorking::horsedummy2)
        .field("destination1", &HorseWorking::destination1)
        .field("destination2", &HorseWorking::destination2)
        .field("joystick1", &HorseWorking::joystick1)
        .field("joystick2", &HorseWorking::joystick2)
        .field("arrow1", &HorseWorking::arrow1)
        .field("arrow2", &HorseWorking::arrow2)
        .field("arrow3", &HorseWorking::arrow3)
        .field("truckdummy", &HorseWorking::truckdummy)
        .field("truckdrive", &HorseWorking::truckdrive)
        .field("truckcontrol", &HorseWorking::truckcontrol)
        .field("truckcam", &HorseWorking::truckcam)
        .routine("lvlcomplt", &HorseWorking::lvlcomplt);
}

// The row also fixes the order of the horses. In scene 3 the first goal switches to horse 2 and
// the second goal brings the truck, so horse 1 goes first. In scene 4 the second goal switches to
// horse 1 and the first goal wins, so horse 2 goes first.
HorseWorking::Row HorseWorking::rowFor(int sceneIndex) {
    switch (sceneIndex) {
        case 3:
        case 10:
            return {Rule::SwitchTo2, Rule::Truck2};
        case 4:
        case 9:
        case 11:
            return {Rule::Win1, Rule::SwitchTo1};
        case 6:
        case 7:
        case 13:
        case 14:
        case 17:
            return {Rule::SwitchTo2, Rule::Win2};
        case 16:
            return {Rule::Truck1, Rule::SwitchTo1};
        default:
            // Scenes not listed get two None rules, so touching a goal there does nothing.
            return {};
    }
}

void HorseWorking::OnControllerColliderHit(const host::ControllerColliderHit& hit) {
    if (hit.object) touched(hit.object->name);
}

// A goal laid out as a trigger volume is reached the same way as one the capsule bumps into.
void HorseWorking::OnTriggerEnter(host::Collider& other) {
    touched(other.object().name);
}

// The names are compared whole, so "destination 1" does not also count as "destination" and one
// touch applies at most one rule.
void HorseWorking::touched(std::string_view name) {
    const Row row = rowFor(scene().buildIndex());
    if (name == kFirstGoal) apply(row.onFirstGoal);
    if (name == kSecondGoal) apply(row.onSecondGoal);
}

void HorseWorking::apply(Rule rule) {
    switch (rule) {
        case Rule::None:
            return;
        case Rule::SwitchTo2:
            return switchToHorse2();
        case Rule::SwitchTo1:
            return switchToHorse1();
        case Rule::Truck2:
            return deliveredLastTruck(2);
        case Rule::Truck1:
            return deliveredLastTruck(1);
        case Rule::Win2:
            return deliveredLastWin(2);
        case Rule::Win1:
            return deliveredLastWin(1);
    }
}

// An unset field is reported and the caller's list goes on, so one gap in a scene does not leave a
// hand-over half done.
void HorseWorking::setActive(const host::Ref<host::Object>& field, bool active) {
    if (host::Object* o = field.get())
        o->setActive(active);
    else
        faults_.notSet(*this, field);
}

// The old goal goes off first, so it cannot be reached again during the hand-over. The old player
// goes off last: if this component sits on it, the step switches off its own object, and by then
// the rest is done.
void HorseWorking::switchToHorse2() {
    setActive(destination1, false);
    setActive(arrow1, false);
    setActive(horsedummy1, true);
    setActive(joystick1, false);
    setActive(arrow2, true);
    setActive(destination2, true);
    setActive(joystick2, true);
    swapWalkers(true);
    setActive(horseplayer1, false);
}

// The mirror image of switchToHorse2, for scenes where horse 2 goes first. A step added to one
// list usually belongs in the other too.
void HorseWorking::switchToHorse1() {
    setActive(destination2, false);
    setActive(arrow2, false);
    setActive(horsedummy2, true);
    setActive(joystick2, false);
    setActive(arrow1, true);
    setActive(destination1, true);
    setActive(joystick1, true);
    swapWalkers(false);
    setActive(horseplayer2, false);
}

// Retires the last horse and brings on the truck. For horse 2 that hides joystick2, arrow2 and
// destination2 and shows horsedummy2 in place of horseplayer2. The player is again switched off
// after everything else.
void HorseWorking::deliveredLastTruck(int horse) {
    const bool h1 = horse == 1;
    setActive(h1 ? joystick1 : joystick2, false);
    setActive(h1 ? arrow1 : arrow2, false);
    setActive(h1 ? horsedummy1 : horsedummy2, true);
    setActive(h1 ? destination1 : destination2, false);
    truckSteps();
    setActive(h1 ? horseplayer1 : horseplayer2, false);
}

// Unlike the truck ending, this leaves the horse's player object active and shows no dummy: the
// horse stays where it is while the success delay runs.
void HorseWorking::deliveredLastWin(int horse) {
    const bool h1 = horse == 1;
    setActive(h1 ? joystick1 : joystick2, false);
    setActive(h1 ? arrow1 : arrow2, false);
    setActive(h1 ? destination1 : destination2, false);
    startCompletion();
}

// The camera is pointed at the truck before it comes to life, so it starts behind it; the
// truck's buttons are shown by their images, as every hand-over does.
void HorseWorking::truckSteps() {
    followTruck();
    setActive(truckcam, true);
    setActive(truckcontrol, true);
    showTruckButtons();
    setActive(truckdummy, false);
    setActive(truckdrive, true);
    setActive(arrow3, true);
}

void HorseWorking::followTruck() {
    host::Object* cam = truckcam.get();
    host::Object* truck = truckdrive.get();
    if (!cam || !truck) return;  // reported by the steps that switch them
    auto* follower = cam->getComponent<vehicle::FollowCamera>();
    if (!follower) return;  // a fixed truck camera is fine
    auto* body = truck->getComponent<host::Rigidbody>();
    follower->target = truck->ref();
    // A truck without a Rigidbody gets an empty reference, so the camera does not keep a body from
    // an earlier target.
    follower->targetBody = body ? truck->refTo(body) : host::Ref<host::Rigidbody>();
}

// The set on truckcontrol, else the one the drivable truck names.
void HorseWorking::showTruckButtons() {
    // The panel's own set wins; the truck's set is asked for only when the panel is unset or
    // carries none.
    vehicle::VehicleButtons* set = nullptr;
    if (host::Object* panel = truckcontrol.get())
        set = panel->getComponent<vehicle::VehicleButtons>();
    if (!set && truckdrive) {
        if (auto* drive = truckdrive->getComponent<vehicle::VehicleDrive>())
            set = drive->buttons.get();
    }
    if (!set) return;  // controls of another kind: switching the panel on is all they need
    for (const host::Ref<host::Button>* b :
         {&set->race, &set->brake, &set->handbrake, &set->left, &set->right}) {
        if (!*b) continue;  // a control this truck does not have
        // Enables the picture alone and does not activate the button's object, so a button lying
        // under an inactive parent stays hidden until that parent is switched on.
        if (auto* image = (*b)->object().getComponent<host::Image>()) image->setEnabled(true);
    }
}

// Called with true for horse 2, which enables JoystickEvent1 and disables JoystickEvent, and with
// false for horse 1. The walkers subscribe to the joystick in OnEnable and leave it in OnDisable,
// so this also decides which of them hears it. If one is lacking, the other is still switched.
void HorseWorking::swapWalkers(bool horseWalker) {
    host::Object* host = scene().findWithTag("MainCamera");
    if (!host)
        return faults_.report(
            *this, "", "found no active object tagged \"MainCamera\" to swap the walkers on");
    auto* horse = host->getComponent<JoystickEvent1>();
    auto* boy = host->getComponent<JoystickEvent>();
    if (!horse) faults_.report(*this, "", "'" + host->path() + "' has no JoystickEvent1 to switch");
    if (!boy) faults_.report(*this, "", "'" + host->path() + "' has no JoystickEvent to switch");
    if (horse) horse->setEnabled(horseWalker);
    if (boy) boy->setEnabled(!horseWalker);
}

// Only one success sequence per scene: a goal touched again, by this horse or by the other
// HorseWorking of the scene, starts no second one.
bool HorseWorking::sceneCompletionStarted() const {
    // The scan covers this component as well, so no separate test of its own flag is needed. A
    // flag on a destroyed object does not count.
    for (host::Component* c : scene().componentsInOrder()) {
        auto* other = dynamic_cast<HorseWorking*>(c);
        if (other && other->completionStarted_ && !other->object().destroyed()) return true;
    }
    return false;
}

void HorseWorking::startCompletion() {
    if (sceneCompletionStarted()) return;
    // The flag is set only when the routine really started, so after a failed start a later touch
    // can try again. The name must match the one given in bind.
    if (StartCoroutine("lvlcomplt")) completionStarted_ = true;
}

host::Routine HorseWorking::lvlcomplt() {
    // Taken before the wait, because the component may be destroyed during that second. The check
    // after the wait has to come before any other use of this object's members.
    const host::Ref<HorseWorking> self = object().refTo(this);
    co_await host::Wait(kCompleteDelay);
    if (!self || self->object().destroyed()) co_return;
    // Looked up after the wait, so the dialog opens on the camera that is active at that moment.
    host::Object* host = scene().findWithTag("MainCamera");
    if (!host) {
        faults_.report(*this, "", "found no active object tagged \"MainCamera\" for Dia_Success");
        co_return;
    }
    auto* dialogs = host->getComponent<GameDialogs>();
    if (!dialogs) {
        faults_.report(*this, "", "'" + host->path() + "' has no GameDialogs for Dia_Success");
        co_return;
    }
    dialogs->Dia_Success();
}
