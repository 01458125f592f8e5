// Clip choice and footsteps of the on-foot walkers.
#include "delivery/JoystickWalkers.h"

#include <cmath>

#include "delivery/CartoonBoyWorking.h"
#include "host/anim/Animation.h"
#include "host/core/Object.h"

// Plays walking clips and footsteps from joystick reports. While enabled, a walker is subscribed
// to the joystick; it drops reports from other sticks, turns the vertical axis into a stride and
// fades its person to the matching clip. The shared base does this work, and the two walkers
// supply their clip names and, for one of them, footstep sound. The carrying flag set by the
// delivery story changes which clips are supplied.
HOST_REGISTER_COMPONENT(JoystickEvent1, "JoystickEvent1");
HOST_REGISTER_COMPONENT(JoystickEvent, "JoystickEvent");
// No scene resets the carrying flag but the delivery story itself.
HOST_PROCESS_STATE(CartoonBoyWorking::pizzawalk = false);

// The sign does not matter: 0.3 and -0.3 both walk, while 0.5 and -0.8 both run. Only an exact 0
// is Still.
Stride strideOf(float y) {
    if (y == 0) return Stride::Still;
    return std::fabs(y) < 0.5f ? Stride::Walk : Stride::Run;
}

void JoystickWalker::OnEnable() {
    joystick::subscribe(this);
}

void JoystickWalker::OnDisable() {
    joystick::unsubscribe(this);
}

// The joystick holds a plain pointer to this walker, so the subscription must not outlive it.
void JoystickWalker::OnDestroy() {
    joystick::unsubscribe(this);
}

void JoystickWalker::On_JoystickMove(const joystick::JoystickReport& report) {
    if (report.joystickName != kJoystickName) return;
    const Stride stride = strideOf(report.joystickAxis.y);
    moved(stride);
    // Asked for at each report, so picking up or handing over the pizza changes the clips at the
    // next movement.
    const ClipTable table = clips();
    if (stride == Stride::Walk)
        fadeTo(table.walk);
    else if (stride == Stride::Run)
        fadeTo(table.run);
}

void JoystickWalker::On_JoystickMoveEnd(const joystick::JoystickReport& report) {
    if (report.joystickName != kJoystickName) return;
    fadeTo(clips().idle);
    ended();
}

void JoystickWalker::fadeTo(const char* clip) {
    // A null name means the table has no clip for this stride, and the current one keeps playing.
    if (!clip) return;
    host::Object* who = person.get();
    if (!who) return faults_.notSet(*this, "person");
    auto* anim = who->getComponent<host::Animation>();
    if (!anim) return faults_.report(*this, "person", "has no Animation");
    anim->crossFade(clip);
}

// ---- JoystickEvent1 ------------------------------------------------------------------------

void JoystickEvent1::bind(host::Binder<JoystickEvent1>& b) {
    b.field("person", &JoystickEvent1::person)
        .field("aud", &JoystickEvent1::aud)
        .field("audiochk", &JoystickEvent1::audiochk);
}

JoystickWalker::ClipTable JoystickEvent1::clips() const {
    return {"Tarsus", "Trot", "Idle"};
}

void JoystickEvent1::Start() {
    // The walker's own source carries the footsteps; a scene's choice stands only without one.
    if (auto* own = object().getComponent<host::AudioSource>()) aud = object().refTo(own);
    setFootsteps(false);
    audiochk = false;
}

// audiochk is a one-shot request: moved sets it, and the next Update switches the sound on and
// clears it.
void JoystickEvent1::Update() {
    if (!audiochk) return;
    setFootsteps(true);
    audiochk = false;
}

void JoystickEvent1::moved(Stride stride) {
    audiochk = true;
    if (stride != Stride::Still) setFootsteps(true);
}

void JoystickEvent1::ended() {
    setFootsteps(false);
    // A request still pending from the last movement would otherwise let the next Update turn the
    // footsteps on again.
    audiochk = false;
}

void JoystickEvent1::setFootsteps(bool on) {
    host::AudioSource* source = aud.get();
    if (!source) {
        // A walker enabled in the middle of a frame can hear a report before its Start.
        if (auto* own = object().getComponent<host::AudioSource>())
            aud = object().refTo(source = own);
    }
    if (!source) return faults_.report(*this, "aud", "finds no AudioSource on the walker's object");
    source->setEnabled(on);
}

// ---- JoystickEvent -------------------------------------------------------------------------

void JoystickEvent::bind(host::Binder<JoystickEvent>& b) {
    b.field("person", &JoystickEvent::person);
}

JoystickWalker::ClipTable JoystickEvent::clips() const {
    // There is no running clip while carrying, so at an axis of 0.8 he stays in the clip he was
    // already playing.
    if (CartoonBoyWorking::pizzawalk) return {"pizzawalk", nullptr, "pizzaidle"};
    return {"walk", "run", "idle"};
}
