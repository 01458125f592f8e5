// Car 2 of the relay levels: it carries the lives of a driven vehicle (the truck costs it no
// life), and at "Destination 2" it hands the view, and in most levels the controls, over to
// the truck. The hand-over has three variants by scene index.
#pragma once

#include <span>

#include "host/physics/Collider.h"
#include "transport/LivesCarrier.h"

class CarsWorking1 : public LivesCarrier {
  public:
    // Car 2.
    host::Ref<host::Object> car2original, car2camera, car2fake, lifecar2;
    host::Ref<host::Object> carrace, carbrake, carhandbrake, carleft, carright;
    host::Ref<host::Object> destination2, arrow2;
    // The truck (its lives panel is the inherited `lifes`).
    host::Ref<host::Object> truck, truckfake, truckcamera;
    host::Ref<host::Object> truckrace, truckbrake, truckhandbrake, truckleft, truckright;
    host::Ref<host::Object> destination3;
    // Car 1 and the ramps.
    host::Ref<host::Object> car1fake, lifecar1;
    host::Ref<host::Object> slope1, slope2;
    int lifecountcar2 = 0;

    // One step of a hand-over: switch a field's object, or a button set.
    enum class Act { Off, On, HideCarButtons, ShowTruckButtons };
    struct Step {
        Act act;
        host::Ref<host::Object> CarsWorking1::*field;  // for Off and On
    };

    CarsWorking1();

    void OnTriggerEnter(host::Collider& other) override;

    // The hand-over steps after the three common ones, for a scene index; empty when "Destination
    // 2" does nothing there.
    static std::span<const Step> handOverSteps(int sceneIndex);

    static void bind(host::Binder<CarsWorking1>& b);

  private:
    void run(const Step& step);
    std::array<transport::FieldSlot, 5> carButtons();
    std::array<transport::FieldSlot, 5> truckButtons();
};
