// The countdown from the scene's seconds to time up, the pause-button hit test and the back
// key. The countdown stands still while isGamePaused is set and stops below zero, so time up
// fires once.
#include "flow/TimeController.h"

#include <string>

#include "flow/GameDialogs.h"
#include "host/audio/AudioListener.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"
#include "host/input/Input.h"
#include "host/platform/Platform.h"
#include "host/scene/SceneManager.h"
#include "services/ExitDialog.h"

HOST_REGISTER_COMPONENT(TimeController, "TimeController");
HOST_PROCESS_STATE(TimeController::timeToCompleteLevel = 0; TimeController::isTimeOver = false;
                   TimeController::isGamePaused = false);

namespace {

constexpr int kLevelSelectionIndex = 2;

}  // namespace

void TimeController::bind(host::Binder<TimeController>& b) {
    b.field("timeTM", &TimeController::timeTM)
        .field("buttonPaused", &TimeController::buttonPaused)
        .field("cam", &TimeController::cam);
    b.method("OnApplicationPause", &TimeController::OnApplicationPause);
}

TimeController::TimeController()
    : timeToCompleteLevels{500, 180, 120, 200, 200, 300, 200, 200, 200, 200, 300, 200,
                           200, 200, 200, 300, 200, 200, 180, 180, 180, 180, 180} {}

void TimeController::Start() {
    const int index = scene().buildIndex();
    if (index >= 0 && index < static_cast<int>(timeToCompleteLevels.size())) {
        timeToCompleteLevel =
            static_cast<float>(timeToCompleteLevels[static_cast<std::size_t>(index)]);
        countdownStarted_ = true;
    } else {
        faults_.report(*this, "timeToCompleteLevels",
                       "has no entry for scene index " + std::to_string(index) + " (scene \"" +
                           scene().name() + "\"; entries cover 0 to " +
                           std::to_string(timeToCompleteLevels.size() - 1) +
                           "); the countdown does not run");
    }
    isTimeOver = false;
    isGamePaused = false;
    ExitDialog::create(exitClass, exitClassObject);
}

void TimeController::Update() {
    backKey();
    pauseButton();
    pauseKeys();
    if (!countdownStarted_) return;
    countdown();
    timeUp();
    display();
}

// The level list is left with the listener on, whatever dialog muted it before.
void TimeController::backKey() {
    if (!host::input().getKeyUp("escape") || !host::platform().isAndroid()) return;
    host::audio().setVolume(1);
    leftByBackKey_ = host::scenes().loadScene(kLevelSelectionIndex);
}

// A dialog shown later in the frame the back key left in mutes again; undo that on the way out.
void TimeController::OnDestroy() {
    if (leftByBackKey_) host::audio().setVolume(1);
}

void TimeController::pauseButton() {
    if (!cam) return faults_.notSet(*this, cam);
    ray = cam->screenPointToRay(host::input().mousePosition());
    if (!host::input().getMouseButtonDown()) return;
    if (!host::Physics::raycast(scene(), ray, hit)) return;
    if (!buttonPaused) return faults_.notSet(*this, buttonPaused);
    if (hit.object() == buttonPaused.get()) pauseLevel();
}

// The keyboard's and the game pad's pause: Escape (on a desktop only, a phone's Escape being its
// back key), P or Start do what the pause button does, while that button is on screen; pressed
// again on the pause dialog they do what its Resume does.
void TimeController::pauseKeys() {
    const host::Input& in = host::input();
    const bool escape = in.getKeyDown("escape") && !host::platform().isAndroid();
    if (!escape && !in.getKeyDown("p") && !in.getKeyDown("pad_start")) return;
    auto* dialogs = object().getComponent<GameDialogs>();
    if (isGamePaused && dialogs && dialogs->paused && dialogs->paused->activeInHierarchy()) {
        dialogs->Btn_Resume();
        return;
    }
    if (!countdownStarted_ || isGamePaused || isTimeOver) return;
    if (!buttonPaused || !buttonPaused->activeInHierarchy()) return;
    pauseLevel();
}

void TimeController::pauseLevel() {
    if (auto* dialogs = object().getComponent<GameDialogs>())
        dialogs->Dia_Paused(true);
    else
        faults_.report(*this, "", "needs a GameDialogs on its object for the pause dialog");
    isGamePaused = true;
    host::time().timeScale = 0;
}

void TimeController::OnApplicationPause(bool pause) {
    if (pause && countdownStarted_ && !isGamePaused && !isTimeOver) pauseLevel();
}

void TimeController::countdown() {
    if (timeToCompleteLevel >= 0 && !isGamePaused) timeToCompleteLevel -= host::time().deltaTime;
}

void TimeController::timeUp() {
    if (timeToCompleteLevel >= 0 || isTimeOver) return;
    host::Object* host = scene().findWithTag("MainCamera");
    if (auto* dialogs = host ? host->getComponent<GameDialogs>() : nullptr)
        dialogs->Dia_TimesUp();
    else
        faults_.report(*this, "",
                       "found no GameDialogs on an object tagged \"MainCamera\"; "
                       "time up shows no dialog");
    isTimeOver = true;
    host::time().timeScale = 0;
}

void TimeController::display() {
    if (!timeTM) return faults_.notSet(*this, timeTM);
    timeTM->text = std::to_string(static_cast<int>(timeToCompleteLevel));
}
