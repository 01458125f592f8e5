// An on-screen joystick. A touch (or the mouse) that goes down inside its area takes the stick;
// while it is held the stick's value is the pointer's offset from the area's centre, as a
// fraction of half the area's smaller side, kept within the unit circle (so each axis runs
// from -1 to 1). Each frame while held it sends a move report with its name and value; on
// release (or when it is switched off while held) it sends a move-end report with a value of 0.
//
// It walks its character controller itself: forward and back with the vertical value at
// `moveSpeed`, turning about the world's up with the horizontal value at `turnSpeed`, falling
// under gravity while it is live. Only a live joystick (enabled, on an active object) reads
// input or moves its character.
//
// The area is the object's RectTransform when it sits under a canvas, else `area`.
#pragma once

#include <string>

#include "host/core/Behaviour.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/physics/CharacterController.h"
#include "host/render/Camera.h"
#include "host/ui/RectTransform.h"

namespace joystick {

class Joystick : public host::Behaviour {
  public:
    std::string joystickName;  // the name in its reports; the object's name when empty
    // Without a RectTransform: the area as fractions of the screen (origin bottom-left).
    host::ViewportRect area{0, 0, 0.4f, 0.5f};
    host::Ref<host::CharacterController> character;
    float moveSpeed = 3;    // metres per second at full forward
    float turnSpeed = 120;  // degrees per second at full sideways
    // A widget moved with the stick (the knob); optional.
    host::Ref<host::RectTransform> thumb;

    const std::string& name() const;
    host::Vector2 axis() const { return axis_; }
    bool isDragging() const { return pointer_ != kNone; }
    // The area in screen pixels.
    host::Rect screenArea() const;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    static void bind(host::Binder<Joystick>& b);

  private:
    static constexpr int kNone = -2;
    static constexpr int kMouse = -1;

    void readPointer();
    void press(int pointer, host::Vector2 at);
    void dragTo(host::Vector2 at);
    void release();
    void walk();
    void placeThumb();

    int pointer_ = kNone;  // finger id, kMouse, or kNone
    host::Vector2 axis_;
};

}  // namespace joystick
