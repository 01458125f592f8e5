// The level's countdown, the pause button and the back key, and the shared level flags that the
// vehicle controls read every frame.
#pragma once

#include <vector>

#include "host/core/Behaviour.h"
#include "host/core/Ray.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/core/SceneFault.h"
#include "host/physics/Physics.h"
#include "host/platform/JavaBridge.h"
#include "host/render/Camera.h"
#include "host/render/TextMesh.h"

class GameDialogs;

class TimeController : public host::Behaviour {
  public:
    host::Ref<host::TextMesh> timeTM;
    // Seconds allowed, by scene index (0 to 22); fixed here, scenes do not set it.
    std::vector<int> timeToCompleteLevels;
    host::Ref<host::Object> buttonPaused;
    host::Ref<host::Camera> cam;
    host::RaycastHit hit;
    host::Ray ray;
    host::JavaClass exitClass;
    host::JavaObject exitClassObject;

    static inline float timeToCompleteLevel = 0;
    static inline bool isTimeOver = false;
    static inline bool isGamePaused = false;

    TimeController();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // The window lost focus: a running level pauses as if its pause button were pressed.
    void OnApplicationPause(bool pause);

    // Whether the start-up found this scene's seconds and the countdown runs.
    bool countdownStarted() const { return countdownStarted_; }

    static void bind(host::Binder<TimeController>& b);

  private:
    void backKey();
    void pauseButton();
    void pauseKeys();
    void pauseLevel();
    void countdown();
    void timeUp();
    void display();

    host::FaultOnce faults_;
    bool countdownStarted_ = false;
    bool leftByBackKey_ = false;
};
