// The player's driving settings as the vehicles read them; installed as the vehicle package's
// settings source when the game starts.
#pragma once

#include "packages/vehicle/VehicleDrive.h"

vehicle::DriverSettings drivingSettings();
