// The keys of every value the game keeps in the persistent preferences, all integers. Every
// reader and writer uses these names so that they agree.
#pragma once

#include <string>

#include "host/scene/SceneManager.h"

namespace PrefKeys {

// Unlocked levels: level buttons 1 to LevelOpen are usable. Absent reads as 0.
inline constexpr const char* LevelOpen = "LevelOpen";
// The unlocked-levels key of the running ladder: "LevelOpen" for the car-transport ladder,
// "LevelOpen_NAME" for the mission ladder NAME, so that winning a mission level unlocks no car
// level.
inline std::string levelOpen() {
    const std::string& ladder = host::scenes().ladderName();
    return ladder.empty() || ladder == "game" ? LevelOpen : std::string(LevelOpen) + "_" + ladder;
}
// The player's cash in whole units. Absent reads as 0.
inline constexpr const char* myCash = "myCash";
// Level bonus, set with the cash reset of the pizza shop; nothing reads it.
inline constexpr const char* levelbonus = "levelbonus";
// Expenses of the current pizza order; nothing reads it.
inline constexpr const char* expns = "expns";
// Index of the chosen vehicle in the excavator levels.
inline constexpr const char* choice = "choice";
// Steering divisor of the touch-pad car; read with the default steerDefault.
inline constexpr const char* steer = "steer";
inline constexpr int steerDefault = 15;
// How the player steers: 0 the vehicle's own controls (the buttons, or the touch-pad car's
// wheel), steeringWheel an on-screen wheel for the button vehicles too, any other nonzero value
// tilt (the touch-pad car's wheel discs then follow the device tilt).
inline constexpr const char* steering = "steering";
inline constexpr int steeringTilt = 1;
inline constexpr int steeringWheel = 2;
// Drive mode: exactly 1 drives all four wheels.
inline constexpr const char* fourwheeldrive = "fourwheeldrive";
// Nonzero once the first level has been won: its button hints are not shown again.
inline constexpr const char* ButtonHintsDone = "ButtonHintsDone";
// Ads switch: 2 keeps the ad networks from reporting themselves initialised.
inline constexpr const char* ad_flag = "ad_flag";

}  // namespace PrefKeys
