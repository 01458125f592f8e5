// The main menu: starts the ads, offers play, more apps and feedback, and asks before quitting
// (from the back key on Android, or from the exit button).
#pragma once

#include "flow/MenuSupport.h"
#include "host/core/Behaviour.h"
#include "host/core/Registry.h"
#include "host/physics/Physics.h"

class mainmenu : public host::Behaviour {
  public:
    host::Ref<host::Object> dialogexit;  // the quit confirmation
    host::Ref<host::Object> play;        // buttons whose colliders the confirmation switches off
    host::Ref<host::Object> moreapps;
    host::Ref<host::Object> fb;
    // The exit button; its collider is named "exit". Optional: a tap on a collider named
    // "exit" opens the confirmation either way; when set, its collider is switched too.
    host::Ref<host::Object> exit;
    host::Ray ray;
    host::RaycastHit hit;

    void Start() override;
    void Update() override;

    // Confirming quit: the dialog shows and only its own buttons take taps.
    void openQuitDialog();
    void closeQuitDialog();

    static void bind(host::Binder<mainmenu>& b);

  private:
    void onTap(host::Object& tapped);
    void setButtonColliders(bool enabled);

    host::FaultOnce faults_;
};
