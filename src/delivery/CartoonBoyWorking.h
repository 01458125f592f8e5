// The pizza boy's delivery story: pick up the pizza at the counter, get into the car, drive to
// the customer, walk to the door, hand the pizza over. Each contact of the boy's character
// controller is recognised by the touched object's name. `pizzawalk` (he carries a pizza box)
// is read by his joystick walker; it is shared by the whole program and outlives the scene.
#pragma once

#include <array>

#include "flow/SceneSwitches.h"
#include "host/core/Behaviour.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/core/Routine.h"

class CartoonBoyWorking : public host::Behaviour {
  public:
    static inline bool pizzawalk = false;

    // How far beside the car (along its right axis) the out-of-car button sets the boy down.
    static constexpr float kGetOutDistance = 2.5f;

    host::Ref<host::Object> pizzabox, pizzaboxfake, pizzacounter;
    host::Ref<host::Object> drivecar, drivecar2;
    host::Ref<host::Object> destination, destination2, destination3, destination4;
    host::Ref<host::Object> race, brake, handbrake, left, right;
    host::Ref<host::Object> joystick, boy, maincamera, carcamera, outofcarbtn, car;
    host::Ref<host::Object> arrow_counter, arrow_car, arrow_destination, arrow_destination2;
    host::Ref<host::Object> arrow_of_car, arrow_of_car2, lifes, pizzaboy, customer;

    CartoonBoyWorking() : switches_(*this) {}

    void Start() override;
    void OnControllerColliderHit(const host::ControllerColliderHit& hit) override;

    // The out-of-car button: the boy stands beside the car on foot again, under the walking
    // camera, and the car stands still with its buttons hidden.
    void OutOfCar();

    host::Routine LvlComplete();
    host::Routine SecondCustomer();
    host::Routine LvlComplete2();
    host::Routine LvlComplete3();
    host::Routine LvlComplete4();

    static void bind(host::Binder<CartoonBoyWorking>& b);

  private:
    void pickUpPizza();
    void getIn();
    void cameraToCar();
    // The door rule for this scene and door name; false when none applies.
    bool customerDoor(host::Object& door, int sceneIndex);
    void handOver();
    host::Routine pizzaBoyDelivery(float walkSeconds);
    void crossFade(const host::Ref<host::Object>& field, const char* clip);
    void walker(bool on);
    void success();
    std::array<transport::FieldSlot, 5> buttons();

    transport::SceneSwitches switches_;
    // An ending sequence has been started: no second door starts another one.
    bool ending_ = false;
};
