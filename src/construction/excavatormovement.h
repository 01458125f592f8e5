// The excavator of the dig-and-dump levels: each tap on the dig button plays the dig, swings
// the upper body out to the dumper and back, and once enough loads are in, hands the level
// over to the dumper through the dialog host's VehicleController.
#pragma once

#include <array>

#include "host/core/Behaviour.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/core/SceneFault.h"
#include "host/render/Sprite.h"

namespace host {
class Camera;
}

class excavatormovement : public host::Behaviour {
  public:
    static constexpr const char* kDigClip = "Take 001";
    static constexpr float kSwingStep = 0.005f;  // degrees per frame, gained or lost each frame
    static constexpr float kSwingLimit =
        0.7f;  // the swing out runs while the speed is at most this
    static constexpr float kSwingPeak = 0.69f;  // above this the load is over the dumper
    static constexpr float kSandGrowth = 0.5f;  // y scale the dumper's sand gains per load

    // Loads required, by the scene's position in the ladder. Fixed in code.
    std::array<int, 18> pictimeCal{0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    int howManyTimesPick = 0;
    int Counter = 0;
    bool status = false;
    float yamount = 0;
    bool dumped = false;
    bool isJoyStickPressed = false;
    bool isjoystickup = true;

    host::Ref<host::Camera> hcamera;
    host::Ref<host::Object> joystick;
    host::SpriteRef joyForward, joyReverse;
    host::Ref<host::Object> excavatorbody;
    host::Ref<host::Object> excavatorinsand;
    host::Ref<host::Object> sandindumper;
    host::Ref<host::Object> sandpar;
    host::Ref<host::Object> fillAgainTextMesh;
    host::Vector3 fillAgainTextMeshPos;
    host::Ref<host::Object> dumperArrow;

    void Start() override;
    void Update() override;
    host::Routine SwitchVehicle(float t);

    static void bind(host::Binder<excavatormovement>& b);

  private:
    void swingOut();
    void swingBack();
    void digButton();
    void dig();
    void turnBody(float degrees);
    void showButton(const host::SpriteRef& sprite);
    void handOver();
    float digLength();
    void setActive(const host::Ref<host::Object>& field, bool active);

    host::FaultOnce faults_;
};
