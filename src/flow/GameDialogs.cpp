// The result dialogs and their buttons. Every dialog mutes the listener and hides the HUD; the
// buttons restore the volume before they leave the level.
#include "flow/GameDialogs.h"

#include <string>

#include "common/PrefKeys.h"
#include "flow/TimeController.h"
#include "host/audio/AudioListener.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"
#include "host/prefs/Prefs.h"
#include "host/scene/SceneManager.h"
#include "services/AdRequestScript.h"

// Shows a level's result and pause dialogs and carries out their buttons. The four results go
// through showResult, which mutes the sound, raises the shared TimeController::isGamePaused flag
// and swaps the HUD for a panel; success and failure also stop game time. The volume, the time
// scale and that flag are global, so each has to be put back: the buttons restore the volume,
// Btn_Resume the flag and the time scale, and Start the time scale after a scene load.
HOST_REGISTER_COMPONENT(GameDialogs, "GameDialogs");

void GameDialogs::bind(host::Binder<GameDialogs>& b) {
    b.field("success", &GameDialogs::success)
        .field("failed", &GameDialogs::failed)
        .field("timesup", &GameDialogs::timesup)
        .field("gameover", &GameDialogs::gameover)
        .field("paused", &GameDialogs::paused)
        .field("allBG", &GameDialogs::allBG)
        .field("cashbar", &GameDialogs::cashbar)
        .field("timebg", &GameDialogs::timebg)
        .field("pausebg", &GameDialogs::pausebg)
        .field("carcontrols", &GameDialogs::carcontrols)
        .field("tmcash", &GameDialogs::tmcash)
        .field("loading", &GameDialogs::loading);
    b.method("ShowAdd", &GameDialogs::ShowAdd)
        .method("Dia_Success", &GameDialogs::Dia_Success)
        .method("Dia_Failed", &GameDialogs::Dia_Failed)
        .method("Dia_TimesUp", &GameDialogs::Dia_TimesUp)
        .method("Dia_GameOver", &GameDialogs::Dia_GameOver)
        .method("Dia_Paused", &GameDialogs::Dia_Paused)
        .method("DisableVehControls", &GameDialogs::DisableVehControls)
        .method("Btn_Main", &GameDialogs::Btn_Main)
        .method("Btn_Restart", &GameDialogs::Btn_Restart)
        .method("Btn_Next", &GameDialogs::Btn_Next)
        .method("Btn_Resume", &GameDialogs::Btn_Resume);
}

void GameDialogs::Start() {
    // Success and failure leave the time scale at 0, and the buttons that load a scene do not
    // reset it, so the next level's clock is set running here.
    host::time().timeScale = 1;
    AdRequestScript::RequestInterstitial();
    host::Object* pause = scene().find("controllers/pause");
    // A scene without this object leaves the reference empty; the code that uses it tests it first
    // and reports nothing.
    btn_Paused = pause ? pause->ref() : host::Ref<host::Object>();
}

// Reads the stored cash every frame, so cash that LevelReport pays into the prefs appears without
// a call to this class.
void GameDialogs::Update() {
    if (!tmcash) return faults_.notSet(*this, tmcash);
    tmcash->text = std::to_string(host::prefs().getInt(PrefKeys::myCash));
}

// An unset reference is reported and skipped, so the remaining objects of a dialog still switch.
void GameDialogs::setActive(host::Ref<host::Object>& target, bool active) {
    if (!target) return faults_.notSet(*this, target);
    target->setActive(active);
}

void GameDialogs::ShowAdd() {
    AdRequestScript::ShowInterstitial();
    if (btn_Paused) btn_Paused->setActive(false);
}

void GameDialogs::showResult(host::Ref<host::Object>& panel) {
    ShowAdd();
    host::audio().setVolume(0);
    TimeController::isGamePaused = true;
    setActive(panel, true);
    setActive(allBG, true);
    DisableVehControls(false);
}

void GameDialogs::Dia_Success() {
    showResult(success);
    host::time().timeScale = 0;
    unlockNextLevel();
}

// Completing level k (scene index k + 2) unlocks level k + 1; the stored value never drops.
void GameDialogs::unlockNextLevel() {
    // Level 4 has scene index 6, so n is 5. If 7 is already stored, replaying level 4 leaves the 7
    // alone.
    const int n = scene().buildIndex() - 1;
    if (host::prefs().getInt(PrefKeys::levelOpen()) < n)
        host::prefs().setInt(PrefKeys::levelOpen(), n);
}

void GameDialogs::Dia_Failed() {
    showResult(failed);
    host::time().timeScale = 0;
}

// Unlike success and failure, this and Dia_GameOver do not touch the time scale.
void GameDialogs::Dia_TimesUp() {
    showResult(timesup);
}

void GameDialogs::Dia_GameOver() {
    showResult(gameover);
}

// `a` opens the dialog when true and closes it when false. Both ways call ShowAdd and mute the
// sound, and neither sets isGamePaused or the time scale.
void GameDialogs::Dia_Paused(bool a) {
    ShowAdd();
    host::audio().setVolume(0);
    setActive(paused, a);
    setActive(allBG, a);
    DisableVehControls(!a);
}

// `a` is the active state the objects get: true shows these four HUD objects, false hides them.
void GameDialogs::DisableVehControls(bool a) {
    setActive(cashbar, a);
    setActive(timebg, a);
    setActive(pausebg, a);
    setActive(carcontrols, a);
}

void GameDialogs::Btn_Main() {
    host::audio().setVolume(1);
    host::scenes().loadScene(0);
}

void GameDialogs::Btn_Restart() {
    host::audio().setVolume(1);
    host::scenes().loadScene(scene().buildIndex());
    setActive(loading, true);
}

void GameDialogs::Btn_Next() {
    host::audio().setVolume(1);
    host::scenes().loadScene(scene().buildIndex() + 1);
}

// The resume's ShowAdd hides the pause button like every dialog does; a running level needs it
// back, or the player could pause only once per level.
void GameDialogs::Btn_Resume() {
    // Has to come first, because closing the dialog mutes the sound and hides the pause button,
    // both of which the lines below restore.
    Dia_Paused(false);
    host::audio().setVolume(1);
    TimeController::isGamePaused = false;
    host::time().timeScale = 1;
    if (btn_Paused) btn_Paused->setActive(true);
}
