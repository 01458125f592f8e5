// The camera-switch button: a tap on it flips between the chase view and the interior view,
// with a click and the button's image for the view it leads to.
#pragma once

#include "host/audio/AudioClip.h"
#include "host/core/Behaviour.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/core/SceneFault.h"
#include "host/render/Camera.h"
#include "host/render/Sprite.h"

class CameraSwitchScript : public host::Behaviour {
  public:
    host::Ref<host::Object> InsideCamera;  // found by the tag "innerCamera" on Awake
    host::Ref<host::Camera> UpperCamera;   // the main camera's in the first 21 scenes
    host::ClipRef clip;
    host::SpriteRef cam1;  // taken from the button's own sprite on Start
    host::SpriteRef cam2;
    bool FlagForCameraChange = false;

    // The last scene index whose button hit-tests through the main camera.
    static constexpr int kLastMainCameraScene = 20;
    // The game pad's camera button (Y), as the input snapshot names it.
    static constexpr const char* kPadButton = "pad_y";

    void Awake() override;
    void Start() override;
    void Update() override;

    void CameraEnableDisable(bool a);

    static void bind(host::Binder<CameraSwitchScript>& b);

  private:
    void flip();
    void setInsideActive(bool on);
    void show(const host::SpriteRef& sprite);

    host::FaultOnce faults_;
};
