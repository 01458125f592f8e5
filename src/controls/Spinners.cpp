// Per-frame steps of the show spinners and the restarting sound.
#include "controls/Spinners.h"

#include <charconv>
#include <string>

#include "host/audio/AudioSource.h"
#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/core/Time.h"
#include "host/core/Transform.h"
#include "packages/vehicle/VehicleDrive.h"

// Turns objects and keeps a sound restarting, with the work done in the components' Update calls.
// The fixed-step spinners share one Update that applies a turn built in their constructor, so they
// differ just in axis and angle. The bike component turns nothing itself: it reads the vehicle's
// shared driving state and enables or disables the spinner found on each tyre. An unset tyre or a
// lacking component is reported and skipped.
HOST_REGISTER_COMPONENT(tyrerotate, "tyrerotate");
HOST_REGISTER_COMPONENT(tyrerotate1, "tyrerotate1");
HOST_REGISTER_COMPONENT(cuberotatecamera, "cuberotatecamera");
HOST_REGISTER_COMPONENT(rotateBikeTyres, "rotateBikeTyres");
HOST_REGISTER_COMPONENT(s, "s");
HOST_REGISTER_COMPONENT(Turntable, "Turntable");

void FrameSpinner::Update() {
    transform().rotate(turn_, host::Space::Self);
}

void Turntable::bind(host::Binder<Turntable>& b) {
    b.field("degreesPerSecond", &Turntable::degreesPerSecond);
}

void Turntable::Update() {
    transform().rotate({0, 1, 0}, degreesPerSecond * host::time().unscaledDeltaTime,
                       host::Space::Self);
}

void rotateBikeTyres::bind(host::Binder<rotateBikeTyres>& b) {
    b.field("fTyre1", &rotateBikeTyres::fTyre1)
        .field("fTyre2", &rotateBikeTyres::fTyre2)
        .field("bTyre", &rotateBikeTyres::bTyre);
}

void rotateBikeTyres::Update() {
    // Every frame: put together in place, so the line costs the frame no allocation.
    char line[48] = "speed = ";
    // "speed = " is 8 characters, so the number is written from index 8, over the terminator, with
    // 40 bytes left for it. The length passed on is taken from end, so the text needs no
    // terminator.
    char* end =
        host::writeFloatText(line + 8, line + sizeof line, vehicle::VehicleDrive::speedValue);
    host::Log::instance().writeText({line, std::size_t(end - line)});
    const bool on = vehicle::VehicleDrive::wheelsTurning;
    setSpinning(fTyre1, on);
    setSpinning(fTyre2, on);
    setSpinning(bTyre, on);
}

void rotateBikeTyres::setSpinning(const host::Ref<host::Object>& tyre, bool on) {
    host::Object* o = tyre.get();
    if (!o) return faults_.notSet(*this, tyre);
    auto* spinner = o->getComponent<tyrerotate>();
    if (!spinner) return faults_.report(*this, tyre, "has no tyrerotate");
    // Disabling stops the spinner's own Update, so the tyre stays at the angle it had reached.
    spinner->setEnabled(on);
}

void s::Update() {
    auto* source = object().getComponent<host::AudioSource>();
    if (!source) return faults_.report(*this, "", "needs an AudioSource on its object");
    source->play();
}
