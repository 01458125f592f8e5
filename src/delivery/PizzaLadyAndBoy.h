// Two props of the pizza-delivery scenes. `maincharacter`: the short delivery, where walking
// into the cube at the car switches to driving and reaching the parking spot shows the pizza
// lady and wins 10.2 s later. `pizzaboy1`: swaps a box for a pizza 10.7 s after it starts,
// then removes itself 10.7 s after that.
#pragma once

#include "flow/SceneSwitches.h"
#include "host/core/Behaviour.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/core/Routine.h"

class maincharacter : public host::Behaviour {
  public:
    static constexpr float kWinDelay = 10.2f;

    host::Ref<host::Object> arrowmen, pizzalady, canvas, carcamera, joystick, arrowcar;
    host::Ref<host::Object> character, charactersit;
    host::Ref<host::Object> gas, brake, handbrake, right, left;
    host::Ref<host::Object> kkmh, rpm, carcontrol;

    maincharacter() : switches_(*this) {}

    void OnTriggerEnter(host::Collider& other) override;
    host::Routine lvlcomplete2();

    static void bind(host::Binder<maincharacter>& b);

  private:
    void intoCar(host::Collider& cube);
    void delivered();

    transport::SceneSwitches switches_;
    bool delivered_ = false;  // the parking spot counts once
};

class pizzaboy1 : public host::Behaviour {
  public:
    static constexpr float kStep = 10.7f;

    host::Ref<host::Object> pizzaboyBox, pizza, animationBaba;

    pizzaboy1() : switches_(*this) {}

    void Start() override;
    host::Routine pizzaboy();

    static void bind(host::Binder<pizzaboy1>& b);

  private:
    transport::SceneSwitches switches_;
};
