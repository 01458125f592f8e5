// Fits a sprite to the real screen: shifts and stretches it along x by the real aspect over
// the reference aspect, or, for a background, scales it to fill the camera's view.
#pragma once

#include "flow/MenuSupport.h"
#include "host/core/Behaviour.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/render/Camera.h"

class MultiResSceneItem : public host::Behaviour {
  public:
    bool MultiresPosition = true;
    bool MultiresScale = true;
    host::Ref<host::Camera> camera;  // the main camera when not set
    int DefaultScreenWidth = 800;
    int DefaultScreenHeight = 480;
    bool isBackground = false;

    void Start() override;

    static void bind(host::Binder<MultiResSceneItem>& b);

  private:
    void ResizeSpriteToScreen();
    // x × H0 / W0 × w / h, in that order.
    float aspectAdapted(float x, float w, float h) const;

    host::FaultOnce faults_;
};
