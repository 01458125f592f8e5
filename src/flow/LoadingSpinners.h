// The loading screen's cosmetic indicators: turning spinners, a stepping spinner, a pulsing
// ring, a looping fill and a fill with a percentage and a status text. All run on game time
// except the ring's pulse, which steps once a frame.
#pragma once

#include "flow/LoadingWidget.h"
#include "host/core/Registry.h"
#include "host/ui/Text.h"

// Turns forward and pulses its fill between 0.02 and 0.3.
class Loading : public TurningWidget {
  public:
    float openSpeed = 0.005f;  // fill per frame while opening
    float closeSpeed = 0.01f;  // fill per frame while closing
    bool up = true;

    Loading() : TurningWidget(1) {}
    void Start() override;
    void Update() override;

    static void bind(host::Binder<Loading>& b);
};

// Turns the other way.
class SimpleLoading : public TurningWidget {
  public:
    SimpleLoading() : TurningWidget(-1) {}
    static void bind(host::Binder<SimpleLoading>& b);
};

class rotatetotate : public TurningWidget {
  public:
    rotatetotate() : TurningWidget(1) {}
    static void bind(host::Binder<rotatetotate>& b);
};

// Jumps in steps of 72 degrees, one step per unit of currentvalue.
class simplerotate : public LoadingWidget {
  public:
    float rotateSpeed = 200;
    float currentvalue = 0;

    void Update() override;

    static void bind(host::Binder<simplerotate>& b);
};

// Fills at `speed` a second and starts over once full.
class loadingcolorful : public LoadingWidget {
  public:
    float speed = 0;

    void Start() override;
    void Update() override;

    static void bind(host::Binder<loadingcolorful>& b);
};

// Fills at `speed` a second, shows the percentage in `text` and a status in `textNormal`.
class loadingtext : public LoadingWidget {
  public:
    float speed = 200;
    host::Ref<host::Text> text;
    host::Ref<host::Text> textNormal;

    void Start() override;
    void Update() override;

    static void bind(host::Binder<loadingtext>& b);

  private:
    void show(const host::Ref<host::Text>& label, const std::string& value);
};
