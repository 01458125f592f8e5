// The dig, the swing of the upper body and the hand-over to the dumper.
#include "construction/excavatormovement.h"

#include <charconv>
#include <string>

#include "construction/TapRay.h"
#include "construction/VehicleController.h"
#include "host/anim/Animation.h"
#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/input/Input.h"
#include "host/physics/Collider.h"
#include "host/render/Camera.h"
#include "host/render/SpriteRenderer.h"
#include "packages/vehicle/VehicleSound.h"

// Runs the excavator's dig cycle. A tap on the button starts the clip and flips status; Update
// then swings the upper body out frame by frame, drops the load at the peak and swings back.
// Meanwhile the SwitchVehicle routine waits for the clip to end and either asks for another load
// or hands over to the dumper. The swing and the clip run on separate clocks, sharing status,
// Counter and dumped, while isJoyStickPressed locks the button during the clip.
HOST_REGISTER_COMPONENT(excavatormovement, "excavatormovement");

void excavatormovement::bind(host::Binder<excavatormovement>& b) {
    b.field("howManyTimesPick", &excavatormovement::howManyTimesPick)
        .field("Counter", &excavatormovement::Counter)
        .field("status", &excavatormovement::status)
        .field("yamount", &excavatormovement::yamount)
        .field("dumped", &excavatormovement::dumped)
        .field("isJoyStickPressed", &excavatormovement::isJoyStickPressed)
        .field("isjoystickup", &excavatormovement::isjoystickup)
        .field("hcamera", &excavatormovement::hcamera)
        .field("joystick", &excavatormovement::joystick)
        .field("joyForward", &excavatormovement::joyForward)
        .field("joyReverse", &excavatormovement::joyReverse)
        .field("excavatorbody", &excavatormovement::excavatorbody)
        .field("excavatorinsand", &excavatormovement::excavatorinsand)
        .field("sandindumper", &excavatormovement::sandindumper)
        .field("sandpar", &excavatormovement::sandpar)
        .field("fillAgainTextMesh", &excavatormovement::fillAgainTextMesh)
        .field("fillAgainTextMeshPos", &excavatormovement::fillAgainTextMeshPos)
        .field("dumperArrow", &excavatormovement::dumperArrow);
}

// An unset reference is reported and skipped, so the caller's remaining steps still run.
void excavatormovement::setActive(const host::Ref<host::Object>& field, bool active) {
    if (!field) return faults_.notSet(*this, field);
    field->setActive(active);
}

void excavatormovement::Start() {
    if (sandpar) sandpar->setActive(false);
    const int index = scene().buildIndex();
    // A scene index within the table replaces the bound howManyTimesPick: index 3 gives 1 load.
    // Outside the table the bound value stands.
    if (index >= 0 && index < static_cast<int>(pictimeCal.size()))
        howManyTimesPick = pictimeCal[static_cast<std::size_t>(index)];
    else
        faults_.report(*this, "pictimeCal",
                       "has no entry for scene index " + std::to_string(index) +
                           " (entries 0 to 17); howManyTimesPick stays " +
                           std::to_string(howManyTimesPick));
    if (fillAgainTextMesh)
        fillAgainTextMeshPos = fillAgainTextMesh->transform().localPosition();
    else
        faults_.notSet(*this, "fillAgainTextMesh");
    yamount = 0;
    isjoystickup = true;
    dumped = false;
}

// The swings run before the button test, so a tap starts moving the body in the next frame.
void excavatormovement::Update() {
    swingOut();
    swingBack();
    digButton();
    // The diesel revs while the arm works.
    if (auto* sound = object().getComponent<vehicle::VehicleSound>())
        sound->throttle = isJoyStickPressed ? 1.0f : 0.0f;
}

void excavatormovement::turnBody(float degrees) {
    if (!excavatorbody) return faults_.notSet(*this, excavatorbody);
    excavatorbody->transform().rotate({0, degrees, 0}, host::Space::Self);
}

// Here yamount is the turn per frame, not an angle. From about 0 it grows by 0.005 a frame and
// passes 0.69 after about 139 frames, some 2.3 seconds at 60 frames a second, having turned the
// body by roughly 48 degrees. kSwingPeak has to stay below kSwingLimit: with a peak well above it
// the swing would halt without ever clearing status.
void excavatormovement::swingOut() {
    if (!status || yamount > kSwingLimit) return;
    setActive(excavatorinsand, true);
    yamount += kSwingStep;
    if (yamount > kSwingPeak) {
        // Only loads after the first add sand: the first bucket fills the empty bed.
        if (Counter >= 2 && !dumped) {
            if (sandindumper) {
                host::Transform& t = sandindumper->transform();
                host::Vector3 s = t.localScale();
                // One later load takes a y scale of 1 to 1.5; dumped then blocks further growth
                // until SwitchVehicle clears it.
                s.y += kSandGrowth;
                t.setLocalScale(s);
            }
            dumped = true;
        }
        host::debugLog(host::floatText(yamount));
        // Ends the swing out; swingBack takes over within the same Update.
        status = false;
        setActive(excavatorinsand, false);
        // Done for the first load too, which shows the sand without scaling it.
        setActive(sandindumper, true);
    }
    turnBody(yamount);
}

// Mirrors the swing out with a shrinking speed and the opposite sign. The last step takes yamount
// just below 0, which stops the swing, and the next swing out starts from there.
void excavatormovement::swingBack() {
    if (status || yamount < 0) return;
    yamount -= kSwingStep;
    turnBody(-yamount);
}

void excavatormovement::digButton() {
    if (!host::input().getMouseButtonDown()) return;
    if (!hcamera) return faults_.notSet(*this, hcamera);
    host::Collider* hit = construction::tappedCollider(hcamera.get());
    // Compares object identity, so the button's name and tag do not matter. A tap while the clip
    // still runs is dropped, which keeps one load from being counted twice.
    if (!hit || !joystick || &hit->object() != joystick.get() || isJoyStickPressed) return;
    dig();
}

// With no renderer or no sprite set, the button keeps its current picture.
void excavatormovement::showButton(const host::SpriteRef& sprite) {
    if (!joystick) return faults_.notSet(*this, joystick);
    auto* renderer = joystick->getComponent<host::SpriteRenderer>();
    if (!renderer) return faults_.report(*this, joystick, "has no SpriteRenderer");
    if (!sprite) return faults_.notSet(*this, sprite);
    renderer->sprite = sprite;
}

void excavatormovement::dig() {
    if (fillAgainTextMesh) {
        fillAgainTextMesh->transform().setLocalPosition(fillAgainTextMeshPos);
        fillAgainTextMesh->setActive(false);
    } else {
        faults_.notSet(*this, "fillAgainTextMesh");
    }
    // digButton has already checked joystick, so it can be dereferenced here.
    host::debugLog("new " + joystick->name);
    status = !status;
    showButton(joyReverse);
    isJoyStickPressed = true;
    isjoystickup = !isjoystickup;
    const float length = digLength();
    // Counted before the routine starts, because SwitchVehicle compares Counter to decide whether
    // this was the last load.
    ++Counter;
    StartCoroutine(SwitchVehicle(length));
}

// Plays the dig and tells how long it lasts; without the clip the wait is 0 s.
float excavatormovement::digLength() {
    auto* animation = object().getComponent<host::Animation>();
    if (!animation) {
        faults_.report(*this, "", "needs an Animation with the clip \"Take 001\" on its object");
        return 0;
    }
    animation->play(kDigClip);
    return animation->length(kDigClip);
}

host::Routine excavatormovement::SwitchVehicle(float t) {
    co_await host::Wait(t);
    isJoyStickPressed = false;
    showButton(joyForward);
    // An exact match: with 1 load required, the first dig makes Counter 1 and hands over. A
    // requirement of 0 is not met by digging, as Counter counts up from 0 and is at least 1 by
    // now.
    if (howManyTimesPick == Counter) {
        handOver();
    } else {
        setActive(fillAgainTextMesh, true);
        dumped = false;
    }
}

// Hides the button as well, so no further dig can be tapped once the dumper takes over.
void excavatormovement::handOver() {
    setActive(dumperArrow, true);
    setActive(joystick, false);
    host::Object* host = scene().findWithTag("MainCamera");
    if (!host)
        faults_.report(*this, "", "finds no active object tagged \"MainCamera\" (the dialog host)");
    else if (auto* vc = host->getComponent<VehicleController>())
        vc->ChangeCar();
    else
        faults_.report(*this, "",
                       "finds no VehicleController on the dialog host '" + host->path() + "'");
    host::debugLog("Car Change");
    dumped = true;
}
