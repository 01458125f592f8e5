// The main menu's start-up, back key and taps.
#include "flow/mainmenu.h"

#include "host/core/Log.h"
#include "host/input/Input.h"
#include "host/platform/Platform.h"
#include "host/scene/SceneManager.h"
#include "services/AdNetwork.h"
#include "services/AdNetworkID_Android.h"
#include "services/AdRequestScript.h"
#include "services/ServiceSettings.h"

// Sets up the ads on start, then turns the back key and taps into scene loads, service calls or
// the quit confirmation. Update asks pointerHit for the object under the pointer and hands a
// tapped one to onTap, which picks the action. openQuitDialog and closeQuitDialog tie the dialog's
// visibility to the menu buttons' colliders, so each has to undo what the other does. Missing
// references are reported through faults_ and the remaining work goes on.
HOST_REGISTER_COMPONENT(mainmenu, "mainmenu");

void mainmenu::bind(host::Binder<mainmenu>& b) {
    b.field("dialogexit", &mainmenu::dialogexit)
        .field("play", &mainmenu::play)
        .field("moreapps", &mainmenu::moreapps)
        .field("fb", &mainmenu::fb)
        .field("exit", &mainmenu::exit);
    b.method("openQuitDialog", &mainmenu::openQuitDialog)
        .method("closeQuitDialog", &mainmenu::closeQuitDialog);
}

void mainmenu::Start() {
    ServiceSettings::ensureLoaded();
    host::platform().initializeAds(AdNetworkID_Android::appId);
    AdRequestScript::RequestBanner();
    AdRequestScript::RequestInterstitial();
}

void mainmenu::Update() {
    host::Input& in = host::input();
    if (in.getKeyUp("escape") && in.platform() == host::Platform::Android) openQuitDialog();

    // pointerHit stands first, so it is called on every frame and not just on a tap; the mouse
    // test then lets only the frame of the press through.
    if (!flow_menu::pointerHit(*this, faults_, ray, hit) || !in.getMouseButtonDown()) return;
    if (host::Object* tapped = hit.object()) onTap(*tapped);
}

void mainmenu::onTap(host::Object& tapped) {
    // The buttons are told apart by their collider objects' names.
    const std::string name = tapped.name;
    host::debugLog(name);
    if (name == "play") host::scenes().loadScene(2);
    if (name == "Yes") host::scenes().quit();
    if (name == "No") closeQuitDialog();
    // Either test is enough: the field catches a button whose object bears another name, the name
    // catches one whose field is not set.
    if (name == "moreapps" || moreapps == &tapped) AdNetwork::moreAppsLink();
    if (name == "feedback") AdNetwork::SendFeedbackMail();
    if (name == "exit" || exit == &tapped) openQuitDialog();
}

void mainmenu::openQuitDialog() {
    if (dialogexit)
        dialogexit->setActive(true);
    else
        faults_.report(*this, "dialogexit", "is not set");
    setButtonColliders(false);
}

void mainmenu::closeQuitDialog() {
    if (dialogexit)
        dialogexit->setActive(false);
    else
        faults_.report(*this, "dialogexit", "is not set");
    setButtonColliders(true);
}

void mainmenu::setButtonColliders(bool enabled) {
    struct Button {
        const host::Ref<host::Object>& object;
        bool required;
    };
    // Only exit is optional: unset, it is passed over silently, while an unset play, moreapps or
    // fb is reported. Either way the loop goes on to the other buttons.
    const Button buttons[] = {{play, true}, {moreapps, true}, {fb, true}, {exit, false}};
    for (const Button& b : buttons) {
        if (!b.object) {
            if (b.required) faults_.notSet(*this, b.object);
            continue;
        }
        auto* box = b.object->getComponent<host::BoxCollider>();
        if (!box) {
            faults_.report(*this, b.object,
                           "names '" + b.object->path() + "', which has no BoxCollider");
            continue;
        }
        box->setEnabled(enabled);
    }
}
