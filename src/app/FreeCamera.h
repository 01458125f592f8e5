// The window's free camera: a designer's view of the level from anywhere. While it is on, the
// window draws the world from it instead of the scene's cameras; the game itself (its cameras,
// rays and taps) goes on unchanged. The mouse dragged with the left button looks, W/A/S/D fly,
// Q/E (or Ctrl/Space) go down and up, Shift flies faster. It takes the mouse and those keys
// from the game while it is on.
#pragma once

#include <optional>

#include "host/core/Math.h"
#include "host/render/gl/FrameBuilder.h"

union SDL_Event;

namespace host {
class Scene;
}

namespace app {

class FreeCamera {
  public:
    static constexpr float kSpeed = 12;      // metres a second
    static constexpr float kFastFactor = 5;  // with Shift
    static constexpr float kDegreesPerPixel = 0.25f;

    bool on() const { return on_; }
    // Turns it on, starting where the scene's camera looks from, or off.
    void toggle(const host::Scene* scene);
    // While on: takes the events it uses (true), leaving the rest to the game.
    bool handle(const SDL_Event& e);
    // Flies `dt` seconds on with the keys held.
    void update(float dt);
    // The view to draw from while on.
    std::optional<host::gl::ViewOverride> view() const;

    host::Vector3 position() const { return position_; }
    host::Quaternion rotation() const;

  private:
    bool on_ = false;
    host::Vector3 position_{0, 10, -20};
    float yaw_ = 0, pitch_ = 20;  // degrees: about up, then about right (down is positive)
    float fieldOfView_ = 60;
    bool dragging_ = false;
    // Held: forward, back, left, right, down, up, fast.
    bool forward_ = false, back_ = false, left_ = false, right_ = false;
    bool down_ = false, up_ = false, fast_ = false;
};

}  // namespace app
