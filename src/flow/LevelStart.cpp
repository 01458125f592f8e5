// The intro: a tap on the start button starts lvlS, which hands over to the countdown. Every
// tap starts another lvlS; a repeat sets the same states again.
#include "flow/LevelStart.h"

#include "flow/TimeController.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/input/Input.h"

// Runs the hand-over from the mission panel to play. Start shows the panel, Update looks for a
// press whose ray hits the start button, and the routine then switches camera, controls, panel and
// countdown in that order. The routine is started by name, so the name bound here and the one used
// in Update must stay the same.
HOST_REGISTER_COMPONENT(LevelStart, "LevelStart");

void LevelStart::bind(host::Binder<LevelStart>& b) {
    b.field("MD", &LevelStart::MD)
        .field("LSB", &LevelStart::LSB)
        .field("maincam", &LevelStart::maincam)
        .field("carcontrols", &LevelStart::carcontrols)
        .field("cam", &LevelStart::cam);
    b.routine("lvlS", &LevelStart::lvlS);
}

void LevelStart::Start() {
    if (!MD) return faults_.notSet(*this, MD);
    MD->setActive(true);
}

void LevelStart::Update() {
    if (!cam) return faults_.notSet(*this, cam);
    ray = cam->screenPointToRay(host::input().mousePosition());
    if (!host::input().getMouseButtonDown()) return;
    if (!host::Physics::raycast(scene(), ray, hit)) return;
    if (!LSB) return faults_.notSet(*this, LSB);
    // Compares the object that was hit with LSB itself, so a collider on a child object would not
    // count as the button.
    if (hit.object() == LSB.get()) StartCoroutine("lvlS");
}

host::Routine LevelStart::lvlS() {
    co_await host::Wait{0.1f};
    // Each step from here on checks its own reference: a missing camera or control object is
    // reported and the countdown still starts.
    if (auto* intro = maincam ? maincam->getComponent<host::Camera>() : nullptr)
        intro->setEnabled(false);
    else
        faults_.report(*this, "maincam", "is not set or carries no Camera");
    if (carcontrols)
        carcontrols->setActive(true);
    else
        faults_.notSet(*this, "carcontrols");
    if (MD) MD->setActive(false);
    // Looked up only after the wait, by tag, so the TimeController must sit on the object this
    // search returns.
    host::Object* dialogHost = scene().findWithTag("MainCamera");
    if (auto* countdown = dialogHost ? dialogHost->getComponent<TimeController>() : nullptr)
        countdown->setEnabled(true);
    else
        faults_.report(*this, "", "found no TimeController on an object tagged \"MainCamera\"");
}
