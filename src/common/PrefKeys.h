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
// "" for the car-transport ladder, "_NAME" for the mission ladder NAME.
inline std::string ladderSuffix() {
    const std::string& ladder = host::scenes().ladderName();
    return ladder.empty() || ladder == "game" ? std::string() : "_" + ladder;
}
inline std::string levelOpen() {
    return LevelOpen + ladderSuffix();
}
// The most stars (1 to 3) and the best time in milliseconds won in level k of the running
// ladder: "Stars3", "BestMs3" for level 3 of the car transport, "Stars3_pizza". Absent: not won.
inline std::string stars(int level) {
    return "Stars" + std::to_string(level) + ladderSuffix();
}
inline std::string bestMs(int level) {
    return "BestMs" + std::to_string(level) + ladderSuffix();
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
// The player's sound switches: nonzero silences the game's sounds or its music. Absent: on.
inline constexpr const char* soundOff = "soundOff";
inline constexpr const char* musicOff = "musicOff";
// The share of the window's size the 3D world is drawn at, in percent (25 to 100; the HUD and
// menus are always drawn at full size). Absent or out of range: the platform's default (full
// size on the desktop; in the browser, from the screen's pixels per page pixel).
inline constexpr const char* renderScalePercent = "renderScalePercent";
// Ads switch: 2 keeps the ad networks from reporting themselves initialised.
inline constexpr const char* ad_flag = "ad_flag";

}  // namespace PrefKeys
