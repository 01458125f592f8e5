// Steps of the camera-switch button.
#include "controls/CameraSwitchScript.h"

#include "flow/Mybutton.h"
#include "host/audio/AudioSource.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/input/Input.h"
#include "host/render/SpriteRenderer.h"

// Switches an inside camera on and off from a button, by tap or by game pad, and changes the
// button's picture to match. Awake and Start settle which cameras and which first picture to use,
// Update detects the press, and flip does the work. FlagForCameraChange holds the current view:
// true means the inside camera is on and cam2 is shown.
HOST_REGISTER_COMPONENT(CameraSwitchScript, "CameraSwitchScript");

void CameraSwitchScript::bind(host::Binder<CameraSwitchScript>& b) {
    b.field("InsideCamera", &CameraSwitchScript::InsideCamera)
        .field("UpperCamera", &CameraSwitchScript::UpperCamera)
        .field("clip", &CameraSwitchScript::clip)
        .field("cam1", &CameraSwitchScript::cam1)
        .field("cam2", &CameraSwitchScript::cam2)
        .field("FlagForCameraChange", &CameraSwitchScript::FlagForCameraChange)
        .method("CameraEnableDisable", &CameraSwitchScript::CameraEnableDisable);
}

void CameraSwitchScript::Awake() {
    // Only an active tagged object is found; otherwise the scene's own choice stands.
    if (host::Object* inner = scene().findWithTag("innerCamera")) InsideCamera = inner->ref();
}

void CameraSwitchScript::Start() {
    // Up to this scene index the main camera replaces the bound UpperCamera; in later scenes, or
    // when none is found, the bound one is used.
    if (scene().buildIndex() <= kLastMainCameraScene) {
        host::Object* main = scene().findWithTag("MainCamera");
        host::Camera* cam = main ? main->getComponent<host::Camera>() : nullptr;
        if (cam)
            UpperCamera = main->refTo(cam);
        else
            faults_.report(*this, "UpperCamera",
                           "finds no camera on an active object tagged \"MainCamera\"");
    }
    if (auto* r = object().getComponent<host::SpriteRenderer>())
        cam1 = r->sprite;
    else
        faults_.report(*this, "cam1", "needs a SpriteRenderer on the button to take it from");
}

void CameraSwitchScript::Update() {
    // The game pad's camera button flips the view as a tap on the button does.
    if (host::input().getKeyDown(kPadButton)) return flip();
    // Reached only without a pad press, so a pad press and a tap in the same frame flip the view
    // once, not twice.
    if (!host::input().getMouseButtonDown()) return;
    host::Camera* cam = UpperCamera.get();
    if (!cam) return faults_.notSet(*this, "UpperCamera");
    // UpperCamera is the camera the tap on this button is tested through.
    if (!Mybutton::HitChecker(&object(), cam)) return;
    flip();
}

void CameraSwitchScript::flip() {
    // The click is only a sound: a missing one never keeps the view from changing.
    auto* source = object().getComponent<host::AudioSource>();
    if (!source)
        faults_.report(*this, "clip", "needs an AudioSource on the button to play through");
    else if (!clip)
        faults_.notSet(*this, "clip");
    else
        source->playOneShot(clip);

    // Toggled before use: from false, the first flip turns the inside camera on and shows cam2,
    // the second undoes both.
    FlagForCameraChange = !FlagForCameraChange;
    setInsideActive(FlagForCameraChange);
    if (FlagForCameraChange)
        show(cam2);
    else
        show(cam1);
}

// Sets the camera alone; the flag and the picture stay as they are, and the next flip goes by the
// flag.
void CameraSwitchScript::CameraEnableDisable(bool a) {
    setInsideActive(a);
}

// An unset camera is only reported, so flip still changes the flag and the picture.
void CameraSwitchScript::setInsideActive(bool on) {
    if (host::Object* inner = InsideCamera.get())
        inner->setActive(on);
    else
        faults_.notSet(*this, "InsideCamera");
}

void CameraSwitchScript::show(const host::SpriteRef& sprite) {
    auto* r = object().getComponent<host::SpriteRenderer>();
    if (!r) return faults_.report(*this, sprite, "needs a SpriteRenderer on the button to show it");
    r->sprite = sprite;
}
