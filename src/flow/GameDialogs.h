// The dialog host of a level: the success, failure, time-up, game-over and pause dialogs, the
// buttons that leave or resume the level, the level unlock and the cash display.
#pragma once

#include "host/core/Behaviour.h"
#include "host/core/Ref.h"
#include "host/core/Registry.h"
#include "host/core/SceneFault.h"
#include "host/render/TextMesh.h"

class GameDialogs : public host::Behaviour {
  public:
    host::Ref<host::Object> success;
    host::Ref<host::Object> failed;
    host::Ref<host::Object> timesup;
    host::Ref<host::Object> gameover;
    host::Ref<host::Object> paused;
    host::Ref<host::Object> allBG;
    host::Ref<host::Object> cashbar;
    host::Ref<host::Object> timebg;
    host::Ref<host::Object> pausebg;
    host::Ref<host::Object> carcontrols;
    host::Ref<host::TextMesh> tmcash;
    host::Ref<host::Object> btn_Paused;  // found at start-up under "controllers/pause"
    host::Ref<host::Object> loading;

    void Start() override;
    void Update() override;

    void ShowAdd();
    void Dia_Success();
    void Dia_Failed();
    void Dia_TimesUp();
    void Dia_GameOver();
    void Dia_Paused(bool a);
    void DisableVehControls(bool a);
    void Btn_Main();
    void Btn_Restart();
    void Btn_Next();
    void Btn_Resume();

    static void bind(host::Binder<GameDialogs>& b);

  private:
    // Listener volume 0, the paused flag, the panel and the backdrop, the HUD hidden.
    void showResult(host::Ref<host::Object>& panel);
    void setActive(host::Ref<host::Object>& target, bool active);
    void unlockNextLevel();

    host::FaultOnce faults_;
};
