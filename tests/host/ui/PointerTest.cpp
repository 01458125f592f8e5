// Taps on UI buttons: bound calls with their arguments, press and release on the same button,
// hidden and disabled widgets, the topmost widget taking the tap, held buttons, and the calls'
// scene-data errors.
#include "UiTestSupport.h"

using namespace host;
using ui_test::call;
using ui_test::logLinesContaining;
using ui_test::UiWorld;

using UiPointer = ui_test::UiTest;

TEST_F(UiPointer, ATapCallsTheBoundMethodWithItsArgument) {
    UiWorld w;
    w.button("level1", nullptr, {0, 0, 100, 100}, {call("pick", 1)});
    w.button("level3", nullptr, {200, 0, 100, 100}, {call("pick", 3)});
    auto& back = w.button("back", nullptr, {0, 300, 100, 50}, {call("poke"), call("pick", 9)});
    w.build();

    w.tap({250, 50});
    EXPECT_EQ(w.probe->picked, std::vector<int>{3});
    // The result dialogs' buttons work while the game stands still (time scale 0).
    w.tap({10, 10}, 0.0f);
    EXPECT_EQ(w.probe->picked, (std::vector<int>{3, 1}));
    // The mouse, and the calls of one click in their order.
    w.mouseClick({50, 325});
    EXPECT_EQ(w.probe->pokes, 1);
    EXPECT_EQ(w.probe->picked, (std::vector<int>{3, 1, 9}));
    EXPECT_EQ(back.clickCount(), 1);
    // A touch that began and ended between two frames is a tap too.
    w.frame([](Input& in) { in.setTouch(4, TouchPhase::Ended, {210, 90}); });
    EXPECT_EQ(w.probe->picked, (std::vector<int>{3, 1, 9, 3}));
    // A tap on nothing calls nothing.
    w.tap({500, 400});
    EXPECT_EQ(w.probe->picked.size(), 4u);
}

TEST_F(UiPointer, PressAndReleaseMustBeOnTheSameButton) {
    UiWorld w;
    auto& a = w.button("a", nullptr, {0, 0, 100, 100}, {call("pick", 1)});
    w.button("b", nullptr, {200, 0, 100, 100}, {call("pick", 2)});
    w.build();

    auto press = [&](int id, Vector2 at) {
        w.frame([&](Input& in) { in.setTouch(id, TouchPhase::Began, at); });
    };
    auto moveTo = [&](int id, Vector2 at) {
        w.frame([&](Input& in) { in.setTouch(id, TouchPhase::Moved, at); });
    };
    auto lift = [&](int id, Vector2 at) {
        w.frame([&](Input& in) { in.setTouch(id, TouchPhase::Ended, at); });
    };

    press(0, {50, 50});
    EXPECT_TRUE(a.isPressed());
    lift(0, {250, 50});  // released on the other button
    EXPECT_FALSE(a.isPressed());
    EXPECT_TRUE(w.probe->picked.empty());

    press(0, {50, 50});
    moveTo(0, {250, 50});
    moveTo(0, {60, 60});
    lift(0, {60, 60});  // wandered off and came back
    EXPECT_EQ(w.probe->picked, std::vector<int>{1});

    press(0, {500, 300});  // on nothing
    lift(0, {50, 50});
    EXPECT_EQ(w.probe->picked, std::vector<int>{1});

    press(0, {50, 50});
    w.frame([](Input& in) { in.setTouch(0, TouchPhase::Canceled, {50, 50}); });
    EXPECT_EQ(w.probe->picked, std::vector<int>{1});
}

TEST_F(UiPointer, HiddenAndDisabledWidgetsTakeNoTaps) {
    struct Case {
        const char* what;
        std::function<void(Button& over)> change;
        bool overClicked, underClicked;
    };
    const Case cases[] = {
        {"as built", [](Button&) {}, true, false},
        {"image switched off: hidden, the tap goes through",
         [](Button& b) { b.object().getComponent<Image>()->setEnabled(false); }, false, true},
        {"image ignores taps: the tap goes through",
         [](Button& b) { b.object().getComponent<Image>()->raycastTarget = false; }, false, true},
        {"object inactive", [](Button& b) { b.object().setActive(false); }, false, true},
        {"button disabled: its image still covers the one below",
         [](Button& b) { b.setEnabled(false); }, false, false},
        {"not interactable: takes the tap without acting",
         [](Button& b) { b.interactable = false; }, false, false},
    };
    for (const Case& c : cases) {
        UiWorld w;
        w.button("under", nullptr, {0, 0, 200, 200}, {call("pick", 1)});
        auto& over = w.button("over", nullptr, {50, 50, 100, 100}, {call("pick", 2)});
        w.build();
        c.change(over);
        w.tap({100, 100});
        std::vector<int> expected;
        if (c.underClicked) expected.push_back(1);
        if (c.overClicked) expected.push_back(2);
        EXPECT_EQ(w.probe->picked, expected) << c.what;
    }
}

TEST_F(UiPointer, TheTopmostWidgetTakesTheTap) {
    UiWorld w;
    auto& first = w.button("first", nullptr, {0, 0, 100, 100}, {call("pick", 1)});
    auto& second = w.button("second", nullptr, {50, 0, 100, 100}, {call("pick", 2)});
    // A child draws over its parent.
    auto& parent = w.button("parent", nullptr, {300, 0, 200, 200}, {call("pick", 3)});
    w.button("child", &parent.object(), {50, 50, 50, 50}, {call("pick", 4)});
    // A canvas with a higher sorting order is over one made later.
    Object& top = w.scene.createObject("top");
    top.addComponent<Canvas>().sortingOrder = 1;
    Object& low = w.scene.createObject("low");
    low.addComponent<Canvas>();
    w.button("onTop", &top, {600, 0, 100, 100}, {call("pick", 5)});
    w.button("below", &low, {600, 0, 100, 100}, {call("pick", 6)});
    w.build();

    w.tap({75, 50});
    w.tap({360, 60});
    w.tap({310, 10});
    w.tap({650, 50});
    EXPECT_EQ(w.probe->picked, (std::vector<int>{2, 4, 3, 5}));
    EXPECT_EQ(w.ui().buttonFor(*w.ui().hitTest({75, 50})), &second);

    // Moving a widget to the end of its parent's children brings it to the front.
    first.transform().setAsLastSibling();
    w.tap({75, 50});
    EXPECT_EQ(w.probe->picked.back(), 1);
}

TEST_F(UiPointer, HeldButtonsReadAsPressedPerFinger) {
    UiWorld w;
    auto& race = w.button("race", nullptr, {600, 0, 100, 100});
    auto& left = w.button("left", nullptr, {0, 0, 100, 100});
    w.build();

    w.frame([](Input& in) {
        in.setTouch(0, TouchPhase::Began, {650, 50});
        in.setTouch(1, TouchPhase::Began, {50, 50});
    });
    EXPECT_TRUE(race.isPressed());
    EXPECT_TRUE(left.isPressed());
    w.frame([](Input& in) { in.setTouch(1, TouchPhase::Ended, {50, 50}); });
    EXPECT_TRUE(race.isPressed());  // the other finger still holds it
    EXPECT_FALSE(left.isPressed());
    // Switching the image off hides the button and ends its press for good.
    race.object().getComponent<Image>()->setEnabled(false);
    w.frame();
    EXPECT_FALSE(race.isPressed());
    race.object().getComponent<Image>()->setEnabled(true);
    w.frame();
    EXPECT_FALSE(race.isPressed());
    // The mouse holds a button as long as the button is down.
    w.frame([](Input& in) { in.setTouch(0, TouchPhase::Ended, {650, 50}); });
    w.frame([](Input& in) { in.mouseButton(true, {50, 50}); });
    w.frame();
    EXPECT_TRUE(left.isPressed());
    w.frame([](Input& in) { in.mouseButton(false, {50, 50}); });
    EXPECT_FALSE(left.isPressed());
}

TEST_F(UiPointer, AClickThatHidesItsDialogDoesNotReachTheButtonBelow) {
    UiWorld w;
    w.button("behind", nullptr, {0, 0, 200, 200}, {call("pick", 1)});
    Object& dialog = w.box("dialog", nullptr, {0, 0, 200, 200});
    w.button("close", &dialog, {0, 0, 200, 200}, {call("hide")});
    w.probe->toHide = dialog.ref();
    w.build();
    w.tap({100, 100});
    EXPECT_FALSE(dialog.activeSelf());
    EXPECT_TRUE(w.probe->picked.empty());
    w.tap({100, 100});
    EXPECT_EQ(w.probe->picked, std::vector<int>{1});
}

TEST_F(UiPointer, BadCallsInSceneDataAreRefusedWithTheReason) {
    UiWorld w;
    auto& b = w.button("b", nullptr, {0, 0, 10, 10});
    auto withObject = [](const char* path) {
        Json j = call("poke");
        j["object"] = path;
        return j;
    };
    auto withComponent = [](const char* type) {
        Json j = call("poke");
        j["component"] = type;
        return j;
    };
    struct Case {
        Json value;
        const char* error;
    };
    const Case cases[] = {
        {call("poke"), "expected a list"},
        {Json::array({withObject("nobody")}), "/0: /object: no object at path 'nobody'"},
        {Json::array({withComponent("Nothing")}), "/0: /component: no component type 'Nothing'"},
        {Json::array({call("jump")}), "/0: /method: UiTestClickProbe has no method 'jump'"},
        {Json::array({call("pick")}), "/0: /argument: UiTestClickProbe.pick needs an argument"},
        {Json::array({call("poke", 1)}), "/0: /argument: UiTestClickProbe.poke takes no argument"},
        {Json::array({call("pick", "three")}), "/0: /argument: expected integer"},
        {Json::array({call("pick", 1.5)}), "/0: /argument: expected integer"},
        {Json::array({call("poke"), Json{{"object", "probe"}, {"method", "poke"}}}),
         "/1: /component: expected a text"},
        {Json::array({[] {
             Json j = call("poke");
             j["target"] = "x";
             return j;
         }()}),
         "/0: /target: unknown key"},
    };
    for (const Case& c : cases) {
        std::string err = w.set(b, "onClick", c.value);
        EXPECT_NE(err.find(c.error), std::string::npos) << c.value.dump() << " gave: " << err;
    }
    EXPECT_EQ(w.set(b, "onClick", Json::array({call("pick", 2.0), call("poke")})), "");
    EXPECT_EQ(b.onClick.size(), 2u);
}

TEST_F(UiPointer, ACallToAnObjectWithoutTheComponentIsReportedWhenTheSceneStarts) {
    UiWorld w;
    w.scene.setSourceFile("menu.json");
    w.scene.createObject("plain");
    Json toPlain = call("poke");
    toPlain["object"] = "plain";
    w.button("play", nullptr, {0, 0, 100, 100}, {toPlain, call("poke")});
    w.build();
    EXPECT_EQ(
        logLinesContaining("ui: menu.json: Canvas/play: Button.onClick/0: object 'plain' has no "
                           "UiTestClickProbe"),
        1);
    // A tap still makes the calls that can be made, and reports the one that cannot.
    w.tap({50, 50});
    EXPECT_EQ(w.probe->pokes, 1);
    EXPECT_EQ(logLinesContaining("Canvas/play: Button.onClick/0: plain: UiTestClickProbe.poke()"),
              1);
}

TEST_F(UiPointer, ObjectsOutsideACanvasAreNotUi) {
    UiWorld w;
    Object& loose = w.scene.createObject("loose");
    loose.addComponent<RectTransform>();
    auto& img = loose.addComponent<Image>();
    w.build();
    EXPECT_FALSE(img.isDrawn());
    EXPECT_EQ(w.ui().hitTest({400, 240}), nullptr);
    EXPECT_TRUE(w.ui().drawOrder().empty());
}

// The UI keeps the scene's canvases between frames: one made while the game runs takes taps at
// once, and one destroyed is gone from the hit test, never read after its end of frame.
TEST_F(UiPointer, CanvasesMadeOrDestroyedWhileRunningAreSeen) {
    UiWorld w;
    w.button("under", nullptr, {0, 0, 100, 100}, {call("pick", 1)});
    w.build();
    w.tap({50, 50});

    Object& overlay = w.scene.createObject("overlay");
    overlay.addComponent<Canvas>().sortingOrder = 5;
    w.button("over", &overlay, {0, 0, 100, 100}, {call("pick", 2)});
    w.tap({50, 50});

    w.scene.destroy(overlay);
    w.scene.endFrame();
    w.tap({50, 50});
    EXPECT_EQ(w.probe->picked, (std::vector<int>{1, 2, 1}));
}
