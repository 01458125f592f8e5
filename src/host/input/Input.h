// One snapshot of the player's input per frame: touches, mouse button 0, keys, the
// "Horizontal" axis, the accelerometer, the platform and the screen size. Filled by the window
// front end from its events, or by a script in headless runs. Screen origin is bottom-left.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/core/Math.h"
#include "host/core/NameHash.h"

namespace host {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class Platform { Android, IPhone, Editor, Desktop };

const char* platformName(Platform p);
bool parsePlatform(std::string_view name, Platform& out);  // android|ios|editor|desktop

class Input {
  public:
    // ---- what behaviours read -------------------------------------------------------------
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch* getTouch(int index) const;

    // Mouse button 0; a touch also reads as the button at its position.
    bool getMouseButtonDown() const { return mouseDown_; }
    bool getMouseButton() const { return mouseHeld_; }
    bool getMouseButtonUp() const { return mouseUp_; }
    Vector2 mousePosition() const { return mousePosition_; }

    // Key names: "escape" (the Android back key), "space", "up", "down", "left", "right",
    // letters "a".."z", digits, "return", "f11"; a game pad's buttons as "pad_a", "pad_start",
    // "pad_left" and so on (its sticks and triggers are the axes "pad_leftx",
    // "pad_righttrigger"...).
    bool getKeyDown(std::string_view key) const { return keysDown_.contains(key); }
    bool getKeyUp(std::string_view key) const { return keysUp_.contains(key); }
    bool getKey(std::string_view key) const { return keysHeld_.contains(key); }

    float getAxis(std::string_view name) const;  // "Horizontal" and any set by the front end
    Vector3 acceleration() const { return acceleration_; }
    Platform platform() const { return platform_; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    // ---- what front ends and scripts write ------------------------------------------------
    // Starts a new frame: phases advance (ended touches go, began becomes stationary),
    // this-frame flags clear.
    void beginFrame();
    void setTouch(int fingerId, TouchPhase phase, Vector2 position);
    void mouseButton(bool down, Vector2 position);
    void mouseMove(Vector2 position);
    void key(std::string_view name, bool down);
    void setAxis(std::string_view name, float value);
    void setAcceleration(Vector3 a) { acceleration_ = a; }
    void setPlatform(Platform p) { platform_ = p; }
    void setScreenSize(int w, int h) {
        screenWidth_ = w;
        screenHeight_ = h;
    }
    void clear();

  private:
    void refreshMouseFromTouches();

    std::vector<Touch> touches_;
    bool mouseDown_ = false, mouseHeld_ = false, mouseUp_ = false;
    bool realMouseHeld_ = false;
    Vector2 mousePosition_;
    NameSet keysDown_, keysUp_, keysHeld_;
    NameMap<float> axes_;
    Vector3 acceleration_{0, 0, -1};
    Platform platform_ = Platform::Desktop;
    int screenWidth_ = 1280, screenHeight_ = 720;
};

// The input of the running game.
Input& input();

}  // namespace host
