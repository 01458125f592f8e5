// When the window goes to the background (focus lost, minimized, hidden, the app sent away),
// the running level pauses through its own dialog: every object of the scene is told
// OnApplicationPause(true), once per trip to the background.
#pragma once

union SDL_Event;

namespace host {
class Scene;
}

namespace app {

class BackgroundWatch {
  public:
    // True for the event that sends the game to the background; later ones of the same trip
    // (a minimize after the focus went) are false.
    bool wentToBackground(const SDL_Event& e);
    bool inBackground() const { return background_; }

  private:
    bool background_ = false;
};

// OnApplicationPause(true) to the behaviours of every object of `scene` that bind it.
void sendApplicationPause(host::Scene& scene);

}  // namespace app
