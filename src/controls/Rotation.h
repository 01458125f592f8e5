// The on-screen steering wheel: drawn at the lower left, turned by circling a finger about its
// centre (or by the mouse and the horizontal keys in the desktop editor), writing the touch-pad
// car's steer; released, it spins back to the centre at a fixed rate per frame.
#pragma once

#include "host/core/Behaviour.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/core/SceneFault.h"
#include "host/render/Texture.h"

class CarController;

class Rotation : public host::Behaviour {
  public:
    static inline bool stopsteer = true;  // the wheel image is drawn only while set

    host::TextureRef texture_steering;
    float stx = 0, sty = 0;    // GUI top-left corner of the wheel
    host::Rect steeringRect;   // GUI: where the wheel is drawn
    host::Rect steeringRect2;  // GUI: where a touch grabs the wheel
    host::Ref<CarController> carScript;
    host::Vector2 p1;  // screen point of the previous press or drag
    float angle1 = 0;  // degrees
    float angle2 = 0;
    float total = 0;  // the wheel's turn from centre, clockwise positive
    bool isMouseUp = false;
    int steeringTouchPoint = 0;
    bool isPaused = false;
    bool mouseMode = false;  // fixed at start from the platform: the desktop editor

    void Start() override;
    void Update() override;
    void OnGUI() override;

    static float GetAngleOfLineBetweenTwoPoints(host::Vector2 a, host::Vector2 b);
    void OnDown(float x, float y);
    void OnDrag(float x, float y);
    void OnUp();
    bool isInBounds(float x, float y) const;
    void Pause(bool val) { isPaused = val; }

    // The wheel centre in screen coordinates (origin bottom-left).
    host::Vector2 centre() const;

    static void bind(host::Binder<Rotation>& b);

  private:
    void touchInput();
    void mouseInput();
    void returnToCentre();
    void writeSteer();

    host::FaultOnce faults_;
};
