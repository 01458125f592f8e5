// The on-screen joystick: pointer capture, the stick's value, reports and the walk.
#include "packages/joystick/Joystick.h"

#include <algorithm>

#include "host/core/Object.h"
#include "host/core/Time.h"
#include "host/input/Input.h"
#include "host/core/SceneFault.h"
#include "packages/joystick/JoystickNotice.h"

namespace joystick {

// Turns one held pointer into a stick value, then uses that value for reports, for walking the
// character and for placing the thumb. Each Update reads the pointer first, so the report, the
// walk and the thumb all work from the same fresh axis_. pointer_ decides who holds the stick, and
// press, dragTo and release are the steps that change it or the axis. Reports run subscriber code
// in the middle of a frame, so Update checks again afterwards that the joystick is still live.
HOST_REGISTER_COMPONENT(Joystick, "Joystick");

void Joystick::bind(host::Binder<Joystick>& b) {
    b.field("joystickName", &Joystick::joystickName)
        .field("area", &Joystick::area)
        .field("character", &Joystick::character)
        .field("moveSpeed", &Joystick::moveSpeed)
        .field("turnSpeed", &Joystick::turnSpeed)
        .field("thumb", &Joystick::thumb);
}

const std::string& Joystick::name() const {
    return joystickName.empty() ? object().name : joystickName;
}

void Joystick::Awake() {
    if (!character)
        host::reportSceneFault(*this, "character", "is empty; the joystick reports but moves nobody", "joystick");
}

// Worked out afresh on each call, so a resized screen takes effect at once. With the default area
// on a 1000 by 600 screen this gives 400 by 300 pixels from the bottom-left corner.
host::Rect Joystick::screenArea() const {
    if (const auto* rt = object().getComponent<host::RectTransform>(); rt && rt->canvas())
        return rt->screenRect();
    const host::Input& in = host::input();
    const float w = float(in.screenWidth()), h = float(in.screenHeight());
    return {area.x * w, area.y * h, area.width * w, area.height * h};
}

void Joystick::Update() {
    readPointer();
    // A subscriber may switch the joystick off when it hears the stick let go, or move.
    if (!isActiveAndEnabled()) return;
    if (isDragging()) {
        onJoystickMove().send({name(), axis_});
        if (!isActiveAndEnabled()) return;
    }
    walk();
    placeThumb();
}

void Joystick::readPointer() {
    const host::Input& in = host::input();
    // A touch also reads as the mouse; with fingers down only the fingers count.
    if (!in.touches().empty()) {
        if (pointer_ == kMouse) release();
        const host::Touch* held = nullptr;
        for (const host::Touch& t : in.touches()) {
            // Only a free stick can be pressed, so a second finger landing in the area does not
            // take it from the first.
            if (pointer_ == kNone && t.phase == host::TouchPhase::Began &&
                screenArea().contains(t.position))
                press(t.fingerId, t.position);
            // Tested after the press, so a finger that has just landed counts as held in this same
            // pass and is not released below.
            if (pointer_ >= 0 && t.fingerId == pointer_) held = &t;
        }
        if (pointer_ < 0) return;
        if (!held || held->phase == host::TouchPhase::Ended ||
            held->phase == host::TouchPhase::Canceled)
            release();
        else
            dragTo(held->position);
        return;
    }
    if (pointer_ >= 0) release();  // the finger is gone
    if (pointer_ == kNone && in.getMouseButtonDown() && screenArea().contains(in.mousePosition()))
        press(kMouse, in.mousePosition());
    if (pointer_ == kMouse) {
        if (in.getMouseButton())
            dragTo(in.mousePosition());
        else
            release();
    }
}

void Joystick::press(int pointer, host::Vector2 at) {
    pointer_ = pointer;
    dragTo(at);
}

// For a 400 by 300 area at the origin, the centre is (200, 150) and the radius 150: a pointer at
// (275, 150) gives (0.5, 0), while one at (500, 150) gives length 2 and is scaled back to (1, 0).
void Joystick::dragTo(host::Vector2 at) {
    const host::Rect r = screenArea();
    const float radius = 0.5f * std::min(r.width, r.height);
    // An area without size would mean dividing by zero below.
    if (radius <= 0) {
        axis_ = {};
        return;
    }
    const host::Vector2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    host::Vector2 v = (at - centre) * (1 / radius);
    const float len = v.magnitude();
    if (len > 1) v = v * (1 / len);
    axis_ = v;
}

void Joystick::release() {
    if (!isDragging()) return;
    // The state is cleared before the report goes out: a handler that switches the joystick off
    // comes back here through OnDisable, finds nothing held and sends no second move-end.
    pointer_ = kNone;
    axis_ = {};
    placeThumb();
    onJoystickMoveEnd().send({name(), axis_});
}

// Runs with a centred stick too, since SimpleMove also applies gravity. The turn comes before
// forward is read, so the step already follows the new heading.
void Joystick::walk() {
    host::CharacterController* cc = character.get();
    if (!cc || !cc->isActiveAndEnabled()) return;
    host::Transform& t = cc->transform();
    const float dt = host::time().deltaTime;
    if (axis_.x != 0) t.rotate(host::Vector3::up(), axis_.x * turnSpeed * dt, host::Space::World);
    host::Vector3 ahead = t.forward();
    // Flattened and normalized again, so a tilted character keeps its full ground speed.
    ahead.y = 0;
    cc->SimpleMove(ahead.normalized() * (axis_.y * moveSpeed));
}

void Joystick::placeThumb() {
    host::RectTransform* knob = thumb.get();
    const auto* rt = object().getComponent<host::RectTransform>();
    if (!knob || !rt) return;
    const host::Vector2 size = rt->size();
    knob->anchoredPosition = axis_ * (0.5f * std::min(size.x, size.y));
}

void Joystick::OnDisable() {
    // Switched off while held (a hand-over): the walkers hear the stick let go, so nobody is
    // left walking on the spot. Not while the scene is torn down.
    if (object().destroyed()) {
        pointer_ = kNone;
        axis_ = {};
        return;
    }
    release();
}

}  // namespace joystick
