// The shop's frame: back key, lock sign, the "choice" preference, the displayed model, taps.
#include "construction/excavatorselectionscript.h"

#include <string>

#include "common/PrefKeys.h"
#include "construction/TapRay.h"
#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/input/Input.h"
#include "host/physics/Collider.h"
#include "host/prefs/Prefs.h"
#include "host/render/Camera.h"
#include "host/scene/SceneManager.h"

// Runs the shop as a small state machine around exnumber, which is 1 or 2. In each frame lockState
// derives from it and the saved cash whether the model may be selected, display shows the matching
// model, and tap may change it for the next frame. The static sel carries the verdict from
// lockState to tap, so lockState has to run first. Leaving the scene, by back key or select
// button, goes through load, which checks the index.
HOST_REGISTER_COMPONENT(excavatorselectionscript, "excavatorselectionscript");
HOST_PROCESS_STATE(excavatorselectionscript::sel = false; excavatorselectionscript::bus = 1);

void excavatorselectionscript::bind(host::Binder<excavatorselectionscript>& b) {
    b.field("exnumber", &excavatorselectionscript::exnumber)
        .field("yellow", &excavatorselectionscript::yellow)
        .field("red", &excavatorselectionscript::red)
        .field("three", &excavatorselectionscript::three)
        .field("four", &excavatorselectionscript::four)
        .field("left", &excavatorselectionscript::left)
        .field("right", &excavatorselectionscript::right)
        .field("textLocked", &excavatorselectionscript::textLocked)
        .field("prizeObj", &excavatorselectionscript::prizeObj)
        .field("prices", &excavatorselectionscript::prices)
        .field("totalSCore", &excavatorselectionscript::totalSCore);
}

void excavatorselectionscript::setActive(const host::Ref<host::Object>& field, bool active) {
    if (!field) return faults_.notSet(*this, field);
    field->setActive(active);
}

void excavatorselectionscript::setText(const host::Ref<host::TextMesh>& field,
                                       const std::string& text) {
    if (!field) return faults_.notSet(*this, field);
    field->text = text;
}

void excavatorselectionscript::Start() {
    bus = 1;
    sel = false;
    // Overrides the bound value, so the shop opens on the first model.
    exnumber = 1;
    // The cash is read once here; the displayed total does not follow later changes.
    setText(totalSCore,
            "Total Score: " + std::to_string(host::prefs().getInt(PrefKeys::myCash)) + " $");
}

void excavatorselectionscript::Update() {
    backKey();
    lockState();
    host::prefs().setInt(PrefKeys::choice, 1);
    host::debugLog("update");
    display();
    tap();
}

// Scene loads by ladder position; one before the first or past the last is reported, not tried.
void excavatorselectionscript::load(int index) {
    const int count = static_cast<int>(host::scenes().ladder().count());
    // With 18 scenes, indices 0 to 17 pass and 18 is reported. A count of 0 switches the upper
    // check off, leaving only the test for negatives.
    if (index < 0 || (count > 0 && index >= count))
        return faults_.report(*this, "",
                              "cannot load scene index " + std::to_string(index) +
                                  ": the ladder has scenes 0 to " + std::to_string(count - 1));
    host::scenes().loadScene(index);
}

void excavatorselectionscript::backKey() {
    // Acts on release of the key and on Android alone. In scene 0 this asks for -1, which load
    // refuses.
    if (host::input().getKeyUp("escape") && host::input().platform() == host::Platform::Android)
        load(scene().buildIndex() - 1);
}

// Worked out afresh each frame, so the lock follows both the model and the cash without any event.
void excavatorselectionscript::lockState() {
    if (exnumber == 2) {
        // The price itself is enough: 2500 unlocks the model, 2499 leaves it locked.
        if (host::prefs().getInt(PrefKeys::myCash) >= kPrice) {
            setActive(textLocked, false);
            sel = true;
            setActive(prizeObj, false);
        } else {
            setActive(textLocked, true);
            setText(prices, kPriceText);
            setActive(prizeObj, true);
            // Keeps the select button from loading the next scene while the locked model is on
            // show.
            sel = false;
        }
    } else if (exnumber == 1) {
        setActive(textLocked, false);
        sel = true;
        setActive(prizeObj, false);
    }
}

// The objects three and four are switched off for both models; only yellow and red take turns.
void excavatorselectionscript::display() {
    if (exnumber == 2) {
        setActive(yellow, false);
        bus = 2;
        setActive(three, false);
        setActive(four, false);
        setActive(red, true);
        host::debugLog("left click" + std::to_string(bus) + "yy");
    } else if (exnumber == 1) {
        setActive(yellow, true);
        setActive(three, false);
        setActive(four, false);
        setActive(red, false);
        bus = 1;
        host::debugLog("left click" + std::to_string(bus) + "xx");
        // Blanks the price left over from the locked model.
        setText(prices, " ");
    }
}

void excavatorselectionscript::tap() {
    if (!host::input().getMouseButtonDown()) return;
    // Looked up per tap, so a change of main camera is followed.
    const host::Camera* camera = host::Camera::main(scene());
    if (!camera)
        return faults_.report(*this, "",
                              "finds no enabled camera tagged \"MainCamera\" to cast taps from");
    host::Collider* hit = construction::tappedCollider(camera);
    if (!hit) return;
    const host::Object& o = hit->object();
    host::debugLog(o.name);
    if (left && &o == left.get()) {
        host::debugLog("left click" + std::to_string(bus));
        // The two arrows keep exnumber within 1 and 2: left takes 1 to 2 and does nothing at 2,
        // right takes 2 to 1 and does nothing at 1. The new model appears in the next Update.
        if (exnumber <= 1) ++exnumber;
    }
    if (right && &o == right.get() && exnumber >= 2) {
        host::debugLog("rite click" + std::to_string(bus));
        --exnumber;
    }
    // The button is known by its object name, so renaming that object in the scene would
    // disconnect it.
    if (o.name == "select" && sel) load(scene().buildIndex() + 1);
}
