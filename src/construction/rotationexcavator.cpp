// The cosmetic turner; it stands still while the game is paused (time scale 0).
#include "construction/rotationexcavator.h"

#include "host/core/Time.h"
#include "host/core/Transform.h"

HOST_REGISTER_COMPONENT(rotationexcavator, "rotationexcavator");

void rotationexcavator::Update() {
    transform().rotate({0, kDegreesPerSecond * host::time().deltaTime, 0}, host::Space::Self);
}
