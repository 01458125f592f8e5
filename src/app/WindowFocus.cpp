// Background trips of the window and the pause message they send.
#include "app/WindowFocus.h"

#include <SDL.h>

#include <nlohmann/json.hpp>

#include "host/core/Object.h"
#include "host/core/Scene.h"

namespace app {

namespace {

// Reduces SDL's app and window events to leaving or coming back, and keeps one flag so that a trip
// to the background is reported once. sendApplicationPause is separate: it passes the pause to the
// scene's objects and does not consult the flag.
enum class Change { None, Away, Back };

Change changeOf(const SDL_Event& e) {
    if (e.type == SDL_APP_WILLENTERBACKGROUND || e.type == SDL_APP_DIDENTERBACKGROUND)
        return Change::Away;
    if (e.type == SDL_APP_DIDENTERFOREGROUND) return Change::Back;
    if (e.type != SDL_WINDOWEVENT) return Change::None;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            return Change::Away;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            return Change::Back;
        default:
            return Change::None;
    }
}

}  // namespace

bool BackgroundWatch::wentToBackground(const SDL_Event& e) {
    switch (changeOf(e)) {
        case Change::Away:
            // Focus lost and then minimized gives true, then false. Coming back clears the flag,
            // so the next loss of focus reports true again.
            if (background_) return false;
            background_ = true;
            return true;
        case Change::Back:
            background_ = false;
            return false;
        case Change::None:
            return false;
    }
    return false;
}

void sendApplicationPause(host::Scene& scene) {
    // destroyed() is asked right before each message, not once up front.
    for (host::Object* o : scene.allObjects())
        if (!o->destroyed()) o->sendMessage("OnApplicationPause", nlohmann::json(true));
}

}  // namespace app
