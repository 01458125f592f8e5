// The pressed look of the 3D menu buttons.
#include "flow/PressLook.h"

#include "flow/MenuSupport.h"
#include "host/core/Object.h"
#include "host/core/Transform.h"
#include "host/input/Input.h"
#include "host/render/Renderer.h"

// Shrinks or tints a button's face while the pointer is held down on this object. Start saves the
// face's resting scale and colours, Update casts the ray only while the button is down, and show
// runs only when the state changes. Sliding off the object while still holding brings the resting
// look back.
HOST_REGISTER_COMPONENT(PressLook, "PressLook");

namespace {

// Visits the object itself first, then its descendants at every depth.
template <class Visit>
void eachRenderer(host::Object& o, const Visit& visit) {
    for (host::Renderer* r : o.getComponents<host::Renderer>()) visit(r);
    for (host::Transform* child : o.transform().children()) eachRenderer(child->object(), visit);
}

}  // namespace

void PressLook::bind(host::Binder<PressLook>& b) {
    b.field("face", &PressLook::face)
        .field("pressedScale", &PressLook::pressedScale)
        .field("pressedTint", &PressLook::pressedTint);
}

void PressLook::Start() {
    host::Object* f = face.get();
    if (!f) return faults_.notSet(*this, face);
    faceScale_ = f->transform().localScale();
    eachRenderer(*f, [this](host::Renderer* r) { looks_.push_back({r, r->color}); });
}

void PressLook::Update() {
    // Start has already reported a missing face; this check also guards the use of face in show.
    if (!face) return;
    bool pressed = false;
    if (host::input().getMouseButton() &&
        flow_menu::pointerHit(*this, faults_, ray_, hit_))
        pressed = hit_.object() == &object();
    if (pressed != pressed_) show(pressed);
}

void PressLook::show(bool pressed) {
    pressed_ = pressed;
    // Works from the saved values and not the current ones, so repeated presses do not add up.
    face->transform().setLocalScale(pressed ? faceScale_ * pressedScale : faceScale_);
    for (const Look& l : looks_)
        l.renderer->color = pressed ? host::tinted(l.color, pressedTint) : l.color;
}
