// The hand-over of the controls from the excavators to the dumper.
#include "construction/VehicleController.h"

#include <string>

#include "common/PrefKeys.h"
#include "controls/CarController.h"
#include "controls/Rotation.h"
#include "host/core/Object.h"
#include "host/physics/Rigidbody.h"
#include "host/prefs/Prefs.h"

// Moves control from one set of vehicles to the dumper, and passes a brake message on to the
// excavator and the dumper. ChangeCar first disables the driving components of the vehicles in
// exc, then frees and enables the dumper. A missing object or component is reported and the
// remaining steps go on where they can.
HOST_REGISTER_COMPONENT(VehicleController, "VehicleController");

void VehicleController::bind(host::Binder<VehicleController>& b) {
    b.field("exc", &VehicleController::exc)
        .field("dumper", &VehicleController::dumper)
        .field("excavator1", &VehicleController::excavator1);
    b.method("ChangeCar", &VehicleController::ChangeCar)
        .method("ApplyBreaks", &VehicleController::ApplyBreaks);
}

void VehicleController::ChangeCar() {
    // An index past either end keeps nobody's controls: no entry is read by it.
    const int choice = host::prefs().getInt(PrefKeys::choice, 0);
    // With three entries and choice 1, entries 0 and 2 are disabled; with choice -1 or 3 all three
    // are. The signed cast keeps a negative choice from turning into a huge unsigned index.
    for (std::size_t j = 0; j < exc.size(); ++j)
        if (static_cast<long long>(j) != choice) disableControls(j);

    // Follows the loop on purpose of order: a dumper that is also listed in exc is disabled there
    // and enabled again here.
    if (!dumper) return faults_.notSet(*this, dumper);
    if (auto* body = dumper->getComponent<host::Rigidbody>())
        body->isKinematic = false;
    else
        faults_.report(*this, "dumper", "has no Rigidbody to release");
    if (auto* car = dumper->getComponent<CarController>()) {
        car->setEnabled(true);
        car->Default();
    } else {
        faults_.report(*this, "dumper", "has no CarController");
    }
    if (auto* wheel = dumper->getComponent<Rotation>())
        wheel->setEnabled(true);
    else
        faults_.report(*this, "dumper", "has no Rotation");
}

void VehicleController::disableControls(std::size_t j) {
    // The indexed name, such as exc[2], tells in the fault report which entry is at fault.
    const std::string field = "exc[" + std::to_string(j) + "]";
    host::Object* vehicle = exc[j].get();
    if (!vehicle) return faults_.notSet(*this, field);
    if (auto* car = vehicle->getComponent<CarController>())
        car->setEnabled(false);
    else
        faults_.report(*this, field, "has no CarController");
    if (auto* wheel = vehicle->getComponent<Rotation>())
        wheel->setEnabled(false);
    else
        faults_.report(*this, field, "has no Rotation");
}

void VehicleController::ApplyBreaks(bool /*a*/) {
    brakeMessage(excavator1);
    brakeMessage(dumper);
}

// Each target is checked by itself, so an unset excavator1 does not keep the dumper from getting
// its message.
void VehicleController::brakeMessage(const host::Ref<host::Object>& target) {
    if (!target) return faults_.notSet(*this, target);
    // The receiver is named by a string, so renaming its method must be matched here by hand.
    target->sendMessage("ApplyBreaks");
}
