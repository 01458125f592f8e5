// The frame's phases, in the order Runtime.h lists them.
#include "host/engine/Runtime.h"

#include "host/core/Scene.h"
#include "host/core/Time.h"
#include "host/platform/Platform.h"
#include "host/prefs/Prefs.h"
#include "host/render/Gui.h"
#include "host/scene/SceneManager.h"

namespace host {

// Drives one frame: platform events and the clock come first, so the current scene's phases all
// see the same input and time.
Scene* Runtime::scene() const {
    return scenes().current();
}

void Runtime::frame(float unscaledDelta) {
    platform().pumpEvents();
    time().advance(unscaledDelta);
    if (Scene* s = scene()) {
        s->simulate(time().deltaTime);
        s->update();
        s->stepRoutines();
        s->lateUpdate();
        s->present();
        gui().beginPass();
        s->onGui([] { gui().beginBehaviour(); });
        s->endFrame();
    }
    // Runs after the last use of `s`, and also when there is no current scene.
    scenes().applyPendingLoad();
    prefs().flush();
}

}  // namespace host
