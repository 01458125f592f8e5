// Switching between the game's ladders.
#include "flow/LadderSwitch.h"

#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/scene/SceneManager.h"

// Switches to the ladder named in `ladder` when open is called. If switchLadder refuses the name,
// the log gets the scene, the object and the name tried, on every such call.
HOST_REGISTER_COMPONENT(LadderSwitch, "LadderSwitch");

void LadderSwitch::bind(host::Binder<LadderSwitch>& b) {
    b.field("ladder", &LadderSwitch::ladder).method("open", &LadderSwitch::open);
}

void LadderSwitch::open() {
    if (!host::scenes().switchLadder(ladder))
        host::hostLog("scene", scene().sourceFile() + ": " + object().path() +
                                   ": LadderSwitch.ladder: no ladder '" + ladder + "' to open");
}
