// What the loading screen's widgets share: at start each finds the rectangle and the image of
// its own object; a widget that fills the image reports a missing one once.
#pragma once

#include "flow/MenuSupport.h"
#include "host/core/Behaviour.h"
#include "host/core/Ref.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"

class LoadingWidget : public host::Behaviour {
  public:
    void Start() override { findWidgets(); }

  protected:
    void findWidgets();
    // The image to fill, or null (reported once) when the object has none.
    host::Image* fillImage();

    host::Ref<host::RectTransform> rect_;
    host::Ref<host::Image> image_;
    host::FaultOnce faults_;
};

// A widget that turns about its z axis by rotateSpeed degrees a second of game time, in the
// direction `turn` (+1 or -1): it stands still while the time scale is 0.
class TurningWidget : public LoadingWidget {
  public:
    float rotateSpeed = 200;

    void Update() override { turn(); }

  protected:
    explicit TurningWidget(float turn) : turn_(turn) {}
    void turn();

  private:
    float turn_;
};
