// Game time as behaviours read it: scaled and unscaled frame time, time since the scene
// loaded, real time since start-up and the global time scale.
#pragma once

#include <cstdint>

namespace host {

struct Time {
    float deltaTime = 0;          // scaled by timeScale
    float unscaledDeltaTime = 0;  // real frame time (fixed 1/60 s in headless runs)
    double time = 0;              // scaled seconds since start-up
    double timeSinceLevelLoad = 0;
    double realtimeSinceStartup = 0;
    float timeScale = 1;
    std::uint64_t frameCount = 0;

    // Starts the next frame: advances every clock by `unscaledDelta` real seconds.
    void advance(float unscaledDelta);
    void sceneLoaded() { timeSinceLevelLoad = 0; }
};

// The process's clock (one game loop per process).
Time& time();

}  // namespace host
