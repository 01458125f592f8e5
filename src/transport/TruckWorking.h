// The car-carrier truck: it carries the lives of a driven vehicle, and at "Destination 3" it
// either wins the level (levels 1, 3, 5, 7, 9) or hands control over to car 1 (levels 4, 8).
#pragma once

#include "host/physics/Collider.h"
#include "transport/LivesCarrier.h"

class TruckWorking : public LivesCarrier {
  public:
    static constexpr float kCompleteDelay = 2;

    // The truck's goal and its guide arrow.
    host::Ref<host::Object> destination3, arrow3;
    // The truck: drivable object, follow camera, buttons, look-alike left after the hand-over.
    host::Ref<host::Object> truckoriginal, truckcamera;
    host::Ref<host::Object> truckrace, truckbrake, truckhandbrake, truckleft, truckright;
    host::Ref<host::Object> truck2fake;
    // Car 1, driven after the hand-over.
    host::Ref<host::Object> car1, car1fake, car1camera, car1lifes;
    host::Ref<host::Object> carrace, carbrake, carhandbrake, carleft, carright;
    host::Ref<host::Object> destination;
    int lifecount = 0;

    TruckWorking();

    void OnTriggerEnter(host::Collider& other) override;
    host::Routine LevelComplete();

    // Scene indices whose "Destination 3" wins, and those where it hands over to car 1.
    static bool winsAt(int sceneIndex);
    static bool handsOverAt(int sceneIndex);

    static void bind(host::Binder<TruckWorking>& b);

  private:
    void win();
    void handOver();

    std::array<transport::FieldSlot, 5> truckButtons();
    std::array<transport::FieldSlot, 5> carButtons();
};
