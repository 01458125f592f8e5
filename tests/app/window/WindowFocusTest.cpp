// Trips to the background and the pause message: once per trip, to every object of the scene.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/WindowFocus.h"
#include "host/core/Behaviour.h"
#include "host/core/Object.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"

namespace {

// These tests check that a BackgroundWatch, fed hand-built SDL events one at a time, reports each
// departure once, and that sendApplicationPause reaches components on active, undestroyed objects.
// The probe counts its messages and keeps the last argument; it hears them through the name bound
// in bind, not through an override. No window is opened, so the events go straight to the watch.
class PauseProbe : public host::Behaviour {
  public:
    int pauses = 0;
    bool last = false;
    void OnApplicationPause(bool paused) {
        ++pauses;
        last = paused;
    }
    static void bind(host::Binder<PauseProbe>& b) {
        b.method("OnApplicationPause", &PauseProbe::OnApplicationPause);
    }
};

HOST_REGISTER_COMPONENT(PauseProbe, "WindowTestPauseProbe");

SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}

SDL_Event appEvent(SDL_EventType type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

TEST(WindowFocus, EachTripToTheBackgroundCountsOnce) {
    app::BackgroundWatch watch;
    struct Step {
        SDL_Event event;
        bool wentAway;
    };
    // One watch lives through the whole table, so each answer depends on the rows before it:
    // MINIMIZED gives false in the third row, where focus loss has already begun the trip, but
    // true in the last, after DIDENTERFOREGROUND has ended the one before.
    const Step steps[] = {
        {windowEvent(SDL_WINDOWEVENT_MOVED), false},
        {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), true},
        {windowEvent(SDL_WINDOWEVENT_MINIMIZED), false},  // the same trip
        {windowEvent(SDL_WINDOWEVENT_RESTORED), false},
        {windowEvent(SDL_WINDOWEVENT_HIDDEN), true},
        {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), false},
        {appEvent(SDL_APP_WILLENTERBACKGROUND), true},
        {appEvent(SDL_APP_DIDENTERBACKGROUND), false},
        {appEvent(SDL_APP_DIDENTERFOREGROUND), false},
        {windowEvent(SDL_WINDOWEVENT_MINIMIZED), true},
    };
    int i = 0;
    for (const Step& s : steps)
        EXPECT_EQ(watch.wentToBackground(s.event), s.wentAway) << "step " << i++;
    EXPECT_TRUE(watch.inBackground());
}

TEST(WindowFocus, PauseGoesToTheBehavioursOfEveryLiveObject) {
    host::resetProcessState();
    host::Scene scene;
    host::Object& controllers = scene.createObject("controllers");
    auto& top = controllers.addComponent<PauseProbe>();
    // Nested under another object, so a send that visited only the scene's root objects would miss
    // it.
    auto& nested = scene.createObject("time", &controllers).addComponent<PauseProbe>();
    auto& off = scene.createObject("off").addComponent<PauseProbe>();
    off.object().setActive(false);
    auto& gone = scene.createObject("gone").addComponent<PauseProbe>();
    scene.destroy(gone.object());

    app::sendApplicationPause(scene);
    EXPECT_EQ(top.pauses, 1);
    EXPECT_TRUE(top.last);
    EXPECT_EQ(nested.pauses, 1);
    EXPECT_EQ(off.pauses, 0) << "an inactive object's behaviours hear nothing";
    EXPECT_EQ(gone.pauses, 0);
}

}  // namespace
