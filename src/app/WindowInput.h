// The window's SDL events turned into the game's input snapshot: mouse, keyboard, touch
// screens, game pads and the keyboard's "Horizontal" axis. Screen coordinates are drawable pixels
// from the bottom-left corner. SDL stays out of this header (events come in as SDL_Event).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/input/Input.h"

union SDL_Event;

namespace app {

// The snapshot's name of an SDL key: "escape" (also the phone's back key), "space", "return",
// the arrows, letters, digits, "f11", "f12". Empty for keys the game does not read.
std::string keyName(std::int32_t sdlKeycode);

// The snapshot's names of a game pad's buttons and axes (SDL's game controller layout):
// "pad_a", "pad_b", "pad_x", "pad_y", "pad_start", "pad_back", "pad_up", "pad_down",
// "pad_left", "pad_right", "pad_leftshoulder", "pad_rightshoulder" read as keys;
// "pad_leftx", "pad_lefty" (-1 .. 1, down positive), "pad_rightx", "pad_righty",
// "pad_lefttrigger", "pad_righttrigger" (0 .. 1) as axes. Empty for what the game does not read.
std::string padButtonName(int sdlButton);
std::string padAxisName(int sdlAxis);

// A keyboard axis as games usually smooth it: toward the held direction at `sensitivity`
// units a second, back to 0 at `gravity` when nothing is held, through 0 at once on reversal.
struct AxisSmoother {
    float sensitivity = 3;
    float gravity = 3;
    float value = 0;
    float step(float target, float dt);
};

class WindowInput {
  public:
    explicit WindowInput(host::Input& input) : input_(input) {}
    ~WindowInput();
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

    // Touch mode (phones): the mouse reads as a finger. Mouse mode (desktop editor): the mouse
    // is mouse button 0. Touch screens give touches in both.
    void setTouchMode(bool touch) { touchMode_ = touch; }
    // The "Horizontal" axis from the arrow keys and A/D (not on phone platforms).
    void setKeyboardAxis(bool on) { keyboardAxis_ = on; }
    // The window in SDL's event coordinates and its drawable in pixels.
    void setSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

    // After input.beginFrame(): ends the touches and clicks held over from the last frame.
    void beginFrame();
    // Feeds one event; false when it is not input.
    bool handle(const SDL_Event& e);
    // After the frame's events: the smoothed axis, `dt` real seconds on.
    void endEvents(float dt);
    // The window lost focus: every key, button, pad control and touch is let go.
    void releaseAll();

    // Event coordinates to screen pixels, origin bottom-left.
    host::Vector2 toScreen(float windowX, float windowY) const;

  private:
    // A touch the snapshot holds: a real finger or, in touch mode, the mouse.
    struct Finger {
        std::int64_t source;  // SDL finger id, or kMouseFinger
        int id;               // the snapshot's finger id: lowest free number
        bool beganThisFrame;
        bool ending;  // its end waits for the next frame so that Began is seen
        host::Vector2 position;
    };
    static constexpr std::int64_t kMouseFinger = -1;

    Finger* finger(std::int64_t source);
    void fingerDown(std::int64_t source, host::Vector2 p);
    void fingerMove(std::int64_t source, host::Vector2 p);
    void fingerUp(std::int64_t source, host::Vector2 p);
    void mouseButton(bool down, host::Vector2 p);
    void key(std::int32_t keycode, bool down);
    void keyByName(const std::string& name, bool down);
    void padAdded(int deviceIndex);
    void padRemoved(std::int32_t instanceId);
    void padAxis(int axis, std::int16_t value);
    void releasePadAxes();

    host::Input& input_;
    bool touchMode_ = false;
    bool keyboardAxis_ = true;
    float scaleX_ = 1, scaleY_ = 1;
    int windowWidth_ = 1280, windowHeight_ = 720;
    std::vector<Finger> fingers_;
    bool mouseDownThisFrame_ = false;
    bool mouseUpPending_ = false;
    host::Vector2 mouseUpAt_;
    std::vector<std::string> heldKeys_;
    std::vector<void*> pads_;  // SDL_GameController handles, opened as they are plugged in
    AxisSmoother horizontal_;
};

}  // namespace app
