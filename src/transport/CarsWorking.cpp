// Goals and ring chains of the ring-course and two-car levels. Every rule is tested, in order,
// for each volume entered; rings are known by their names, goals by the tag "Destination".
#include "transport/CarsWorking.h"

#include <string>

#include "flow/GameDialogs.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/physics/Rigidbody.h"
#include "packages/vehicle/FollowCamera.h"
#include "transport/TargetPod.h"

// Drives level progress from trigger volumes: OnTriggerEnter() takes the scene's build index with
// the volume's tag and name and picks the rules that apply. Rings form chains in which entering
// one hides it, shows the next and turns the arrow to it. In two-car levels the first goal hands
// over to the other car, whose own goal finishes the level; in ring courses the tenth ring does.
// Both endings make the car kinematic and start LevelComplete(), which opens the success dialog
// after a delay.
HOST_REGISTER_COMPONENT(CarsWorking, "CarsWorking");

namespace {

using RingField = host::Ref<host::Object> CarsWorking::*;
// Entry k holds ring k + 1, here and in kRingNames. bind() pairs the two arrays by index and
// ring() depends on the same order, so they must stay in step.
const std::array<RingField, CarsWorking::kRings> kRingFields{
    &CarsWorking::ring1,  &CarsWorking::ring2,  &CarsWorking::ring3,  &CarsWorking::ring4,
    &CarsWorking::ring5,  &CarsWorking::ring6,  &CarsWorking::ring7,  &CarsWorking::ring8,
    &CarsWorking::ring9,  &CarsWorking::ring10, &CarsWorking::ring11, &CarsWorking::ring12,
    &CarsWorking::ring13, &CarsWorking::ring14, &CarsWorking::ring15, &CarsWorking::ring16,
    &CarsWorking::ring17, &CarsWorking::ring18, &CarsWorking::ring19};

const std::array<const char*, CarsWorking::kRings> kRingNames{
    "ring1",  "ring2",  "ring3",  "ring4",  "ring5",  "ring6",  "ring7",
    "ring8",  "ring9",  "ring10", "ring11", "ring12", "ring13", "ring14",
    "ring15", "ring16", "ring17", "ring18", "ring19"};

bool oneOf(int i, std::initializer_list<int> set) {
    for (int s : set)
        if (s == i) return true;
    return false;
}

}  // namespace

void CarsWorking::bind(host::Binder<CarsWorking>& b) {
    b.field("car1", &CarsWorking::car1)
        .field("car2", &CarsWorking::car2)
        .field("car1original", &CarsWorking::car1original)
        .field("car2original", &CarsWorking::car2original)
        .field("car1fake", &CarsWorking::car1fake)
        .field("car2fake", &CarsWorking::car2fake)
        .field("carcamera", &CarsWorking::carcamera)
        .field("arrowtruck", &CarsWorking::arrowtruck)
        .field("destination", &CarsWorking::destination)
        .field("destination2", &CarsWorking::destination2);
    for (int k = 0; k < kRings; ++k) b.field(kRingNames[k], kRingFields[k]);
    b.routine("LevelComplete", &CarsWorking::LevelComplete);
}

// Takes 1 to kRings without checking it; 0, which ringNumber() returns for a name that is no ring,
// must not get here. The callers pass number + 1 with number at most 18.
host::Ref<host::Object>& CarsWorking::ring(int number) {
    return this->*kRingFields[number - 1];
}

// "Ring", "Ring 2" ... "Ring 19": read in place, since the HUD asks it of every ring each frame.
int CarsWorking::ringNumber(std::string_view name) {
    if (name == "Ring") return 1;
    constexpr std::string_view prefix = "Ring ";
    // The name must be longer than the prefix, so digits has at least one character when digits[0]
    // is read below.
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return 0;
    const std::string_view digits = name.substr(prefix.size());
    static_assert(kRings < 100);
    // Two digits at most keep k below 100, and the assertion above ties that limit to kRings. A
    // leading zero is refused, so "Ring 07" is no ring.
    if (digits.size() > 2 || digits[0] == '0') return 0;
    int k = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        // "Ring 19" gives 1, then 1 * 10 + 9 = 19.
        k = k * 10 + (c - '0');
    }
    // The lower bound is 2 because the first ring is plain "Ring"; "Ring 1" gives 0, and so does
    // "Ring 20".
    return k >= 2 && k <= kRings ? k : 0;
}

// The CarOneFirst and CarTwoFirst levels together are exactly those of twoCarCourseAt(), so a
// level added to one list belongs in the other as well. Levels 6 and 7 have goals but no ring
// chain, and the ring courses have no goal rule.
CarsWorking::GoalRule CarsWorking::goalRuleAt(int i) {
    if (oneOf(i, {3, 4, 8, 9, 13, 14})) return GoalRule::CarOneFirst;
    if (oneOf(i, {11, 12, 16, 17})) return GoalRule::CarTwoFirst;
    if (oneOf(i, {6, 7})) return GoalRule::CarTwoFirstToGoal;
    return GoalRule::None;
}

bool CarsWorking::ringCourseAt(int i) {
    return oneOf(i, {5, 10, 15});
}

bool CarsWorking::twoCarCourseAt(int i) {
    return oneOf(i, {3, 4, 8, 9, 11, 12, 13, 14, 16, 17});
}

void CarsWorking::Start() {
    if (scene().buildIndex() != 5) return;
    if (host::Object* first = switches_.get(ring1)) pointArrowAt(*first);
}

void CarsWorking::OnTriggerEnter(host::Collider& other) {
    host::Object& v = other.object();
    const int index = scene().buildIndex();
    // The goal test does not return, so a volume that has the tag and also a ring name goes
    // through both rules.
    if (v.tag == "Destination") reachGoal(v, goalRuleAt(index));
    const int number = ringNumber(v.name);
    if (number == 0) return;
    if (ringCourseAt(index)) ringCourse(v, number);
    if (twoCarCourseAt(index)) twoCarCourse(v, number);
}

// car1 and car2 decide which turn this component is playing: with the rule CarOneFirst, car1 leads
// to the handover and car2 to the finish, and the other two rules swap them.
void CarsWorking::reachGoal(host::Object& goal, GoalRule rule) {
    if (rule == GoalRule::None) return;
    if (rule == GoalRule::CarOneFirst) {
        if (car1) {  // car 1's turn ends, car 2 takes over
            goal.setActive(false);
            follow(car2original);
            switches_.setActive(car1fake, true);
            switches_.setActive(ring11, true);
            switches_.setActive(car2original, true);
            switches_.setActive(car1original, false);
            // The car that has finished its turn must stop reacting to volumes, or a later trigger
            // could run the handover again.
            disableCarsWorkingOn(car1original);
        }
        if (car2) finish(goal, car2original);
        return;
    }
    if (car2) {  // car 2's turn ends, car 1 takes over
        goal.setActive(false);
        follow(car1original);
        switches_.setActive(car1fake, true);
        // With a ring chain, the second car starts at ring 11, the head of the second chain.
        // CarTwoFirstToGoal has no rings, so its second goal is shown at once.
        if (rule == GoalRule::CarTwoFirst)
            switches_.setActive(ring11, true);
        else
            switches_.setActive(destination2, true);
        switches_.setActive(car2original, false);
        switches_.setActive(car1original, true);
        switches_.setActive(car2fake, false);
        disableCarsWorkingOn(car2original);
    }
    if (car1) finish(goal, car1original);
}

void CarsWorking::ringCourse(host::Object& v, int number) {
    if (number <= 9) return ringStep(v, ring(number + 1));
    if (number == 10) {
        v.setActive(false);
        // A kinematic body no longer answers to forces, which holds the car still while the dialog
        // is awaited.
        switches_.setKinematic(&object(), "the car", true);
        transport::startOnDialogHost(*this, switches_.taggedDialogHost(), LevelComplete());
    }
}

// Two chains share the numbering: rings 1 to 9 lead to destination, rings 11 to 19 to
// destination2. Entering ring 9 shows destination and entering ring 19 shows destination2. Ring 10
// belongs to neither chain and does nothing here.
void CarsWorking::twoCarCourse(host::Object& v, int number) {
    if (number <= 8) return ringStep(v, ring(number + 1));
    if (number == 9) return ringStep(v, destination);
    if (number >= 11 && number <= 18) return ringStep(v, ring(number + 1));
    if (number == 19) return ringStep(v, destination2);
}

void CarsWorking::ringStep(host::Object& v, const host::Ref<host::Object>& next) {
    // The entered ring is hidden even when the next field is empty; the arrow then keeps its old
    // target.
    v.setActive(false);
    host::Object* s = switches_.get(next);
    if (!s) return;
    s->setActive(true);
    pointArrowAt(*s);
}

void CarsWorking::pointArrowAt(host::Object& target) {
    host::Object* arrow = switches_.get(arrowtruck);
    if (!arrow) return;
    auto* pod = arrow->getComponent<TargetPod>();
    if (!pod) return switches_.fieldFault(arrowtruck, "'" + arrow->path() + "' has no TargetPod");
    pod->arrowTarget = target.ref();
}

// Moves the follow camera to another car. If the camera, the car or the FollowCamera is absent, it
// returns early and the camera keeps its present target.
void CarsWorking::follow(const host::Ref<host::Object>& car) {
    host::Object* camera = switches_.get(carcamera);
    host::Object* target = switches_.get(car);
    if (!camera || !target) return;
    auto* follower = camera->getComponent<vehicle::FollowCamera>();
    if (!follower)
        return switches_.fieldFault(carcamera, "'" + camera->path() + "' has no FollowCamera");
    auto* body = target->getComponent<host::Rigidbody>();
    if (!body) switches_.objectFault(*target, "has no Rigidbody for the follow camera");
    follower->target = target->ref();
    // A car without a Rigidbody is still followed, but targetBody is emptied so that the camera
    // does not go on using the previous car's body.
    follower->targetBody = body ? target->refTo(body) : host::Ref<host::Rigidbody>();
}

void CarsWorking::disableCarsWorkingOn(const host::Ref<host::Object>& car) {
    host::Object* o = car.get();  // an empty field was reported by the step before
    if (!o) return;
    if (auto* cw = o->getComponent<CarsWorking>())
        cw->setEnabled(false);
    else
        switches_.fieldFault(car, "'" + o->path() + "' has no CarsWorking to disable");
}

void CarsWorking::finish(host::Object& goal, const host::Ref<host::Object>& car) {
    goal.setActive(false);
    if (host::Object* o = switches_.get(car))
        switches_.setKinematic(o, switches_.nameOf(&car), true);
    transport::startOnDialogHost(*this, switches_.taggedDialogHost(), LevelComplete());
}

host::Routine CarsWorking::LevelComplete() {
    // The reference is taken before the wait because the component can be destroyed during it; a
    // plain this could not be tested afterwards.
    const host::Ref<CarsWorking> self = object().refTo(this);
    co_await host::Wait(kCompleteDelay);
    // This has to come before switches_ is touched, since that is a member of the component that
    // may be gone.
    if (!self || self->object().destroyed()) co_return;
    if (GameDialogs* dialogs = switches_.dialogsOn(switches_.taggedDialogHost(), "the dialog host"))
        dialogs->Dia_Success();
}
