// SDL events into the input snapshot.
#include "app/WindowInput.h"

#include <SDL.h>

#include <algorithm>

namespace app {

namespace {

// Turns SDL events into keys, axes, touches and a mouse button on the host's input. A frame runs
// beginFrame, then handle for its events, then endEvents. Presses and releases that fall into one
// frame are split: the press shows now and beginFrame delivers the release in the next. Held keys
// and live fingers are remembered here so that releaseAll can let go of them, and positions pass
// through toScreen, which depends on the last setSizes.
bool held(const host::Input& in, const char* a, const char* b) {
    return in.getKey(a) || in.getKey(b);
}

}  // namespace

// SDL's keycodes for letters and digits are their ASCII codes, so the cast yields the name. Keypad
// digits share the names of the top row: SDLK_KP_3 gives '1' + 2, which is "3". SDL places keypad
// 0 after 9, hence its own case. An unknown key gives an empty name, which keyByName ignores.
std::string keyName(std::int32_t k) {
    if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>(k));
    if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, static_cast<char>(k));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return std::string(1, static_cast<char>('1' + k - SDLK_KP_1));
    switch (k) {
        case SDLK_KP_0:
            return "0";
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return "escape";
        case SDLK_SPACE:
            return "space";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "return";
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_F11:
            return "f11";
        case SDLK_F12:
            return "f12";
        default:
            return {};
    }
}

// The "pad_" prefix matters: padRemoved finds the buttons to release by it.
std::string padButtonName(int b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return "pad_a";
        case SDL_CONTROLLER_BUTTON_B:
            return "pad_b";
        case SDL_CONTROLLER_BUTTON_X:
            return "pad_x";
        case SDL_CONTROLLER_BUTTON_Y:
            return "pad_y";
        case SDL_CONTROLLER_BUTTON_START:
            return "pad_start";
        case SDL_CONTROLLER_BUTTON_BACK:
            return "pad_back";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "pad_up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "pad_down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "pad_left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "pad_right";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return "pad_leftshoulder";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return "pad_rightshoulder";
        default:
            return {};
    }
}

std::string padAxisName(int a) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return "pad_leftx";
        case SDL_CONTROLLER_AXIS_LEFTY:
            return "pad_lefty";
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return "pad_rightx";
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return "pad_righty";
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return "pad_lefttrigger";
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return "pad_righttrigger";
        default:
            return {};
    }
}

// Moves value towards target by at most rate * dt and stops exactly on it. With sensitivity 3 and
// dt 0.1, a value of 0.5 and a target of -1 first snap to 0 and then reach -0.3, so a reversal
// does not have to unwind the old direction. With target 0 the gravity rate applies.
float AxisSmoother::step(float target, float dt) {
    if (target != 0 && value != 0 && (target > 0) != (value > 0)) value = 0;
    const float rate = target != 0 ? sensitivity : gravity;
    const float move = rate * dt;
    if (value < target)
        value = std::min(target, value + move);
    else
        value = std::max(target, value - move);
    return value;
}

void WindowInput::setSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    // Sizes are raised to at least 1, so a window reported as 0 wide cannot cause a division by
    // zero.
    windowWidth_ = std::max(1, windowWidth);
    windowHeight_ = std::max(1, windowHeight);
    scaleX_ = static_cast<float>(std::max(1, pixelWidth)) / static_cast<float>(windowWidth_);
    scaleY_ = static_cast<float>(std::max(1, pixelHeight)) / static_cast<float>(windowHeight_);
}

// Window points with y down become pixels with y up. In a window 720 high with 1440 pixels, y = 0
// gives 1438 and y = 719 gives 0.
host::Vector2 WindowInput::toScreen(float x, float y) const {
    return {x * scaleX_, (static_cast<float>(windowHeight_ - 1) - y) * scaleY_};
}

// The pointer leads into fingers_, so it is good only until an entry is added or erased.
WindowInput::Finger* WindowInput::finger(std::int64_t source) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(),
                           [&](const Finger& f) { return f.source == source; });
    return it == fingers_.end() ? nullptr : &*it;
}

// Must run before the frame's events. It sends the releases held back in the last frame, and
// clearing beganThisFrame lets later moves report Moved.
void WindowInput::beginFrame() {
    for (const Finger& f : fingers_)
        if (f.ending) input_.setTouch(f.id, host::TouchPhase::Ended, f.position);
    std::erase_if(fingers_, [](const Finger& f) { return f.ending; });
    for (Finger& f : fingers_) f.beganThisFrame = false;
    if (mouseUpPending_) input_.mouseButton(false, mouseUpAt_);
    mouseUpPending_ = mouseDownThisFrame_ = false;
}

void WindowInput::fingerDown(std::int64_t source, host::Vector2 p) {
    // A source already tracked is ignored, so it cannot hold two entries.
    if (finger(source)) return;
    // Takes the lowest free id: with 0 and 2 in use, the new finger gets 1. A finger waiting for
    // its Ended still occupies its id.
    int id = 0;
    while (
        std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; }))
        ++id;
    fingers_.push_back({source, id, true, false, p});
    input_.setTouch(id, host::TouchPhase::Began, p);
}

// A move in the frame the finger came down keeps it Began, so that the press is not missed.
void WindowInput::fingerMove(std::int64_t source, host::Vector2 p) {
    Finger* f = finger(source);
    if (!f || f->ending) return;
    f->position = p;
    input_.setTouch(f->id, f->beganThisFrame ? host::TouchPhase::Began : host::TouchPhase::Moved,
                    p);
}

void WindowInput::fingerUp(std::int64_t source, host::Vector2 p) {
    Finger* f = finger(source);
    if (!f || f->ending) return;
    f->position = p;
    // Ended now would overwrite the Began of this frame and the tap would be lost. The entry
    // stays, marked ending, until beginFrame sends Ended.
    if (f->beganThisFrame) {
        f->ending = true;
        input_.setTouch(f->id, host::TouchPhase::Began, p);
        return;
    }
    input_.setTouch(f->id, host::TouchPhase::Ended, p);
    std::erase_if(fingers_, [&](const Finger& g) { return g.source == source; });
}

// A click shorter than a frame still holds the button for that frame.
void WindowInput::mouseButton(bool down, host::Vector2 p) {
    if (down) {
        // A new press cancels a release still waiting from an earlier click in the same frame.
        mouseUpPending_ = false;
        mouseDownThisFrame_ = true;
        input_.mouseButton(true, p);
    } else if (mouseDownThisFrame_) {
        // The release waits for beginFrame with its own position; the pointer moves there at once.
        mouseUpPending_ = true;
        mouseUpAt_ = p;
        input_.mouseMove(p);
    } else {
        input_.mouseButton(false, p);
    }
}

WindowInput::~WindowInput() {
    for (void* pad : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
}

void WindowInput::key(std::int32_t keycode, bool down) {
    keyByName(keyName(keycode), down);
}

// heldKeys_ lists a name once however often it goes down, so a single release clears it. Keyboard
// keys and pad buttons both come through here.
void WindowInput::keyByName(const std::string& name, bool down) {
    if (name.empty()) return;
    auto it = std::find(heldKeys_.begin(), heldKeys_.end(), name);
    if (down && it == heldKeys_.end()) heldKeys_.push_back(name);
    if (!down && it != heldKeys_.end()) heldKeys_.erase(it);
    input_.key(name, down);
}

void WindowInput::padAdded(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    // SDL returns the same handle for a pad that is already open, so the search keeps it listed
    // once.
    if (std::find(pads_.begin(), pads_.end(), pad) == pads_.end()) pads_.push_back(pad);
}

// A pad pulled out mid-race lets go of what it held, as a lost focus does.
void WindowInput::padRemoved(std::int32_t instanceId) {
    // Removal events carry an instance id, while added events carry a device index; the two are
    // not interchangeable.
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(instanceId);
    if (pad) {
        std::erase(pads_, static_cast<void*>(pad));
        SDL_GameControllerClose(pad);
    }
    // Works on a copy, because keyByName erases from heldKeys_ during the loop. Names do not tell
    // pads apart, so buttons held on another pad are released too.
    std::vector<std::string> held = heldKeys_;
    for (const std::string& k : held)
        if (k.starts_with("pad_")) keyByName(k, false);
    releasePadAxes();
}

// Sticks run -1 .. 1 (SDL's -32768 .. 32767), triggers 0 .. 1.
void WindowInput::padAxis(int axis, std::int16_t value) {
    const std::string name = padAxisName(axis);
    if (name.empty()) return;
    // -32768 / 32767 falls slightly below -1, which the clamp corrects.
    input_.setAxis(name, std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f));
}

void WindowInput::releasePadAxes() {
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
        const std::string name = padAxisName(a);
        if (!name.empty()) input_.setAxis(name, 0);
    }
}

// True means the event type belongs to input, even when the event itself is dropped, such as a key
// repeat or a right click. False leaves it to the caller.
bool WindowInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            padAdded(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            padRemoved(e.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            keyByName(padButtonName(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            padAxis(e.caxis.axis, e.caxis.value);
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) return true;
            key(e.key.keysym.sym, e.type == SDL_KEYDOWN);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touch screens come in as finger events; SDL's copies of them as clicks are dropped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return true;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const host::Vector2 p =
                toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            // In touch mode the left button plays a finger with the source kMouseFinger and takes
            // the same path as real touches.
            if (!touchMode_)
                mouseButton(down, p);
            else if (down)
                fingerDown(kMouseFinger, p);
            else
                fingerUp(kMouseFinger, p);
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            const host::Vector2 p =
                toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            // Without a pressed button there is no mouse finger, so the motion just moves the
            // pointer.
            if (touchMode_ && finger(kMouseFinger))
                fingerMove(kMouseFinger, p);
            else
                input_.mouseMove(p);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL measures fingers from the first to the last pixel of the window, 0 to 1.
            const host::Vector2 p = toScreen(e.tfinger.x * static_cast<float>(windowWidth_ - 1),
                                             e.tfinger.y * static_cast<float>(windowHeight_ - 1));
            const std::int64_t id = static_cast<std::int64_t>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN)
                fingerDown(id, p);
            else if (e.type == SDL_FINGERMOTION)
                fingerMove(id, p);
            else
                fingerUp(id, p);
            return true;
        }
        default:
            return false;
    }
}

void WindowInput::endEvents(float dt) {
    // With the keyboard axis off, "Horizontal" is left untouched here.
    if (!keyboardAxis_) return;
    // Opposite keys cancel out: left and right together give 0, and the axis falls back at the
    // gravity rate.
    float target =
        (held(input_, "right", "d") ? 1.0f : 0.0f) - (held(input_, "left", "a") ? 1.0f : 0.0f);
    input_.setAxis("Horizontal", horizontal_.step(target, dt));
}

void WindowInput::releaseAll() {
    // Calls input_.key directly, since keyByName would erase from the list being walked.
    for (const std::string& k : heldKeys_) input_.key(k, false);
    heldKeys_.clear();
    releasePadAxes();
    for (const Finger& f : fingers_) input_.setTouch(f.id, host::TouchPhase::Canceled, f.position);
    fingers_.clear();
    if (input_.getMouseButton()) input_.mouseButton(false, input_.mousePosition());
    // Clearing the pending release, like the fingers above, keeps the next beginFrame from sending
    // a second one.
    mouseUpPending_ = mouseDownThisFrame_ = false;
}

}  // namespace app
