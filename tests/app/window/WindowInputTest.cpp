// SDL events into the input snapshot: key names, the mouse in mouse and touch mode, touch
// screens, clicks and taps shorter than a frame, the smoothed "Horizontal" axis, focus loss.
#include <gtest/gtest.h>

#include <SDL.h>

#include <initializer_list>

#include "app/WindowInput.h"
#include "host/core/Registry.h"

using host::TouchPhase;

namespace {

// Hand-built SDL events go into a WindowInput, and the results are read back from the host::Input
// it was constructed on. A frame has a fixed order: beginFrame on the Input, beginFrame on the
// WindowInput, handle for each event, then endEvents with the time step. Held keys, fingers and
// axis values carry over between frames, so later steps of a test rest on earlier ones. Two tests
// check the naming functions alone, without the fixture.
SDL_Event keyEvent(SDL_Keycode k, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Here which is the button and mouse the device id. SDL gives SDL_TOUCH_MOUSEID as the device of
// mouse events it makes from touches; the default 0 stands for an ordinary mouse.
SDL_Event button(bool down, int x, int y, Uint8 which = SDL_BUTTON_LEFT, Uint32 mouse = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = which;
    e.button.which = mouse;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL reports finger positions as fractions of the window from its top left, 0 to 1, unlike the
// mouse's window coordinates.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class WindowInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetProcessState();
        // Window and pixel sizes are equal, so coordinates are not scaled unless a test sets other
        // sizes.
        window.setSizes(640, 480, 640, 480);
    }

    void frame(std::initializer_list<SDL_Event> events, float dt = 0.1f) {
        in.beginFrame();
        window.beginFrame();
        for (const SDL_Event& e : events) window.handle(e);
        window.endEvents(dt);
    }

    host::Input in;
    // Built from in, so it must stay declared after it: members are constructed in declaration
    // order.
    app::WindowInput window{in};
};

TEST(WindowKeyNames, NamesTheKeysTheGameReads) {
    struct Case {
        SDL_Keycode key;
        const char* name;
    };
    // Several keys may share a name, as both Enter keys do, and a key the game has no use for
    // gives an empty name.
    const Case cases[] = {
        {SDLK_ESCAPE, "escape"},
        {SDLK_AC_BACK, "escape"},
        {SDLK_SPACE, "space"},
        {SDLK_RETURN, "return"},
        {SDLK_KP_ENTER, "return"},
        {SDLK_UP, "up"},
        {SDLK_DOWN, "down"},
        {SDLK_LEFT, "left"},
        {SDLK_RIGHT, "right"},
        {SDLK_a, "a"},
        {SDLK_z, "z"},
        {SDLK_0, "0"},
        {SDLK_9, "9"},
        {SDLK_KP_0, "0"},
        {SDLK_KP_7, "7"},
        {SDLK_F11, "f11"},
        {SDLK_F12, "f12"},
        {SDLK_TAB, ""},
        {SDLK_LSHIFT, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(app::keyName(c.key), c.name) << SDL_GetKeyName(c.key);
}

TEST_F(WindowInputTest, KeysAreDownOnceHeldAndUpAndRepeatsAreIgnored) {
    frame({keyEvent(SDLK_SPACE, true)});
    EXPECT_TRUE(in.getKeyDown("space"));
    EXPECT_TRUE(in.getKey("space"));
    // SDL keeps sending key-down events with the repeat flag while a key is held. Taking one as a
    // new press would make getKeyDown true again.
    frame({keyEvent(SDLK_SPACE, true, true)});
    EXPECT_FALSE(in.getKeyDown("space"));
    EXPECT_TRUE(in.getKey("space"));
    frame({keyEvent(SDLK_SPACE, false), keyEvent(SDLK_TAB, true)});
    EXPECT_TRUE(in.getKeyUp("space"));
    EXPECT_FALSE(in.getKey("space"));
}

TEST_F(WindowInputTest, MousePositionIsInPixelsFromTheBottomLeft) {
    struct Case {
        const char* name;
        int windowW, windowH, pixelW, pixelH;
        int x, y;
        float screenX, screenY;
    };
    // The expected y is the pixel height minus (y + 1) times the scale, because rows count up from
    // 0 at the bottom. On the doubled display, window row 20 covers pixel rows 40 and 41, giving
    // 720 - 21 * 2 = 678, while x is simply 10 * 2 = 20.
    const Case cases[] = {
        {"top-left pixel", 640, 480, 640, 480, 0, 0, 0, 479},
        {"bottom row", 640, 480, 640, 480, 100, 479, 100, 0},
        {"a high-density display doubles", 640, 360, 1280, 720, 10, 20, 20, 678},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.setSizes(c.windowW, c.windowH, c.pixelW, c.pixelH);
        frame({motion(c.x, c.y)});
        EXPECT_FLOAT_EQ(in.mousePosition().x, c.screenX);
        EXPECT_FLOAT_EQ(in.mousePosition().y, c.screenY);
    }
}

TEST_F(WindowInputTest, MouseModeDrivesButtonZeroAndAQuickClickLastsAFrame) {
    frame({button(true, 10, 10)});
    EXPECT_TRUE(in.getMouseButtonDown());
    EXPECT_TRUE(in.getMouseButton());
    EXPECT_EQ(in.touchCount(), 0);
    frame({button(false, 12, 10)});
    EXPECT_TRUE(in.getMouseButtonUp());
    EXPECT_FALSE(in.getMouseButton());

    // Down and up between two frames: pressed this frame, released the next.
    frame({button(true, 50, 50), button(false, 50, 50)});
    // The release is held back a frame; applied at once, it would hide the click from code that
    // asks once per frame whether the button is down.
    EXPECT_TRUE(in.getMouseButtonDown());
    EXPECT_TRUE(in.getMouseButton());
    EXPECT_FALSE(in.getMouseButtonUp());
    frame({});
    EXPECT_TRUE(in.getMouseButtonUp());
    EXPECT_FALSE(in.getMouseButton());
}

TEST_F(WindowInputTest, OtherButtonsAndSdlsCopiesOfTouchesAreNotClicks) {
    frame({button(true, 10, 10, SDL_BUTTON_RIGHT),
           button(true, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});
    EXPECT_FALSE(in.getMouseButtonDown());
    EXPECT_FALSE(in.getMouseButton());
}

TEST_F(WindowInputTest, TouchModeReadsTheMouseAsFingerZero) {
    window.setTouchMode(true);
    // Row 379 of 480 is 480 - 380 = 100 up from the bottom, the y expected below.
    frame({button(true, 100, 379)});
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0)->fingerId, 0);
    EXPECT_EQ(in.getTouch(0)->phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(in.getTouch(0)->position.y, 100);
    EXPECT_TRUE(in.getMouseButtonDown()) << "a touch reads as mouse button 0 too";

    frame({motion(110, 379)});
    EXPECT_EQ(in.getTouch(0)->phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(in.getTouch(0)->deltaPosition.x, 10);
    frame({});
    EXPECT_EQ(in.getTouch(0)->phase, TouchPhase::Stationary);
    frame({button(false, 110, 379)});
    EXPECT_EQ(in.getTouch(0)->phase, TouchPhase::Ended);
    frame({motion(200, 200)});
    EXPECT_EQ(in.touchCount(), 0) << "moving the mouse with no button held is no touch";
}

TEST_F(WindowInputTest, FingersGetTheLowestFreeIdsAndWindowPositions) {
    // Fractions are scaled by the size less one, so 641 by 481 gives round numbers: 0.5 * 640 =
    // 320 across, and 480 - 0.25 * 480 = 360 up. A y of 1.0 lands on row 0, still inside the
    // window.
    window.setSizes(641, 481, 641, 481);
    frame({finger(SDL_FINGERDOWN, 777, 0.5f, 0.25f), finger(SDL_FINGERDOWN, 42, 0.0f, 1.0f)});
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.getTouch(0)->fingerId, 0);
    EXPECT_FLOAT_EQ(in.getTouch(0)->position.x, 320);
    EXPECT_FLOAT_EQ(in.getTouch(0)->position.y, 360);
    EXPECT_EQ(in.getTouch(1)->fingerId, 1);
    EXPECT_FLOAT_EQ(in.getTouch(1)->position.y, 0);

    // The lifted finger's id becomes free only after the frame that shows it as Ended, so the new
    // finger comes a frame later. It joins the back of the list with id 0, behind the finger with
    // id 1: list order is not id order.
    frame({finger(SDL_FINGERUP, 777, 0.5f, 0.25f)});
    frame({finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f)});
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touches().back().fingerId, 0) << "the freed id is taken again";
    EXPECT_EQ(in.touches().back().phase, TouchPhase::Began);
    EXPECT_EQ(in.touches().front().fingerId, 1);
}

TEST_F(WindowInputTest, ATapShorterThanAFrameBeginsThisFrameAndEndsTheNext) {
    frame({finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f), finger(SDL_FINGERMOTION, 9, 0.6f, 0.5f),
           finger(SDL_FINGERUP, 9, 0.6f, 0.5f)});
    ASSERT_EQ(in.touchCount(), 1);
    // The motion updates the position but must not turn Began into Moved, or the start of the tap
    // would be lost.
    EXPECT_EQ(in.getTouch(0)->phase, TouchPhase::Began);
    EXPECT_NEAR(in.getTouch(0)->position.x, 0.6f * 639, 1e-3);
    EXPECT_TRUE(in.getMouseButtonDown());
    frame({});
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0)->phase, TouchPhase::Ended);
    EXPECT_TRUE(in.getMouseButtonUp());
    frame({});
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(WindowInputTest, HorizontalAxisFollowsTheKeysSmoothly) {
    struct Step {
        SDL_Keycode key;  // pressed (0: none) this frame
        SDL_Keycode release;
        float dt;
        float axis;
    };
    // The axis moves 3 units a second toward its target and stops there: 0.1 s gives 0.3, and a
    // full second is cut off at 1. Pressing the opposite key at 0.7 drops the value to 0 first,
    // then moves it 0.3 the other way, to -0.3. With both directions held the target is 0, and the
    // last release settles on 0 without overshooting.
    const Step steps[] = {
        {SDLK_RIGHT, 0, 0.1f, 0.3f}, {0, 0, 0.1f, 0.6f},       {0, 0, 1.0f, 1.0f},
        {0, SDLK_RIGHT, 0.1f, 0.7f}, {SDLK_a, 0, 0.1f, -0.3f},  // reversal passes 0 at once
        {SDLK_d, 0, 0.1f, 0.0f},                                // both ways held: back toward 0
        {0, SDLK_a, 0.1f, 0.3f},     {0, SDLK_d, 1.0f, 0.0f},
    };
    for (const Step& s : steps) {
        in.beginFrame();
        window.beginFrame();
        if (s.key) window.handle(keyEvent(s.key, true));
        if (s.release) window.handle(keyEvent(s.release, false));
        window.endEvents(s.dt);
        EXPECT_NEAR(in.getAxis("Horizontal"), s.axis, 1e-5)
            << SDL_GetKeyName(s.key) << " / " << SDL_GetKeyName(s.release);
    }
}

TEST_F(WindowInputTest, PhonePlatformsTakeNoAxisFromTheKeyboard) {
    // Only the axis is cut off; the key itself must still be recorded under its name.
    window.setKeyboardAxis(false);
    frame({keyEvent(SDLK_RIGHT, true)});
    EXPECT_EQ(in.getAxis("Horizontal"), 0.0f);
    EXPECT_TRUE(in.getKey("right"));
}

TEST_F(WindowInputTest, LosingFocusLetsGoOfEverythingHeld) {
    frame({keyEvent(SDLK_LEFT, true), button(true, 5, 5), finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f)});
    // A release in the same frame as its press waits for the next frame, as the quick click shows.
    // This empty frame puts the presses in the past, so releaseAll shows up at once.
    frame({});
    in.beginFrame();
    window.beginFrame();
    window.releaseAll();
    EXPECT_TRUE(in.getKeyUp("left"));
    EXPECT_FALSE(in.getKey("left"));
    EXPECT_TRUE(in.getMouseButtonUp());
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0)->phase, TouchPhase::Canceled);
    // The releases that arrive once focus is back change nothing.
    frame({keyEvent(SDLK_LEFT, false), finger(SDL_FINGERUP, 3, 0.5f, 0.5f)});
    // The key and the finger were already let go by releaseAll, so their late releases must not
    // report a second key-up or bring a touch back.
    EXPECT_FALSE(in.getKeyUp("left"));
    EXPECT_EQ(in.touchCount(), 0);
}

}  // namespace

namespace {

SDL_Event padButton(Uint8 b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = b;
    return e;
}

SDL_Event padAxis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

TEST_F(WindowInputTest, AGamePadsButtonsAreKeysAndItsSticksAndTriggersAxes) {
    frame({padButton(SDL_CONTROLLER_BUTTON_START, true), padButton(SDL_CONTROLLER_BUTTON_A, true),
           padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767),
           padAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768)});
    EXPECT_TRUE(in.getKeyDown("pad_start"));
    EXPECT_TRUE(in.getKey("pad_a"));
    EXPECT_FLOAT_EQ(in.getAxis("pad_righttrigger"), 1.0f);
    EXPECT_FLOAT_EQ(in.getAxis("pad_leftx"), -1.0f);  // SDL's -32768 is still full left

    frame(
        {padButton(SDL_CONTROLLER_BUTTON_START, false), padAxis(SDL_CONTROLLER_AXIS_LEFTX, 16384)});
    EXPECT_TRUE(in.getKeyUp("pad_start"));
    // The second frame says nothing about this button, so it stays held from the first.
    EXPECT_TRUE(in.getKey("pad_a"));
    // 16384 / 32767 is slightly over a half, hence the tolerance.
    EXPECT_NEAR(in.getAxis("pad_leftx"), 0.5f, 0.001f);

    // The window loses focus mid-race: the held button and the trigger let go.
    window.releaseAll();
    // No pad event comes in this frame. The stick was last reported at 16384 and the trigger at
    // 32767, so the zeros below can only come from releaseAll.
    frame({});
    EXPECT_FALSE(in.getKey("pad_a"));
    EXPECT_EQ(in.getAxis("pad_righttrigger"), 0.0f);
    EXPECT_EQ(in.getAxis("pad_leftx"), 0.0f);
}

TEST(WindowPadNames, NamesThePadControlsTheGameReads) {
    // Controls without a name, such as the guide button and the invalid axis, give an empty
    // string.
    EXPECT_EQ(app::padButtonName(SDL_CONTROLLER_BUTTON_DPAD_LEFT), "pad_left");
    EXPECT_EQ(app::padButtonName(SDL_CONTROLLER_BUTTON_GUIDE), "");
    EXPECT_EQ(app::padAxisName(SDL_CONTROLLER_AXIS_TRIGGERLEFT), "pad_lefttrigger");
    EXPECT_EQ(app::padAxisName(SDL_CONTROLLER_AXIS_INVALID), "");
}

}  // namespace
