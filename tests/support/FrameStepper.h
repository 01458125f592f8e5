// Runs the frame phases on one scene, as the game loop does, for unit tests.
#pragma once

#include "host/core/Scene.h"
#include "host/core/Time.h"

namespace testing_support {

inline void stepFrame(host::Scene& scene, float dt = 1.0f / 60.0f) {
    host::time().advance(dt);
    scene.simulate(host::time().deltaTime);
    scene.update();
    scene.stepRoutines();
    scene.lateUpdate();
    scene.present();
    scene.onGui();
    scene.endFrame();
}

inline void stepFrames(host::Scene& scene, int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) stepFrame(scene, dt);
}

}  // namespace testing_support
