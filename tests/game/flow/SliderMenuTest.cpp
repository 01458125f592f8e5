// The level carousel: layout at start, the focus ranges, snapping after release, the
// next/previous buttons and drags, focus scaling, and a carousel too short to scroll.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/SliderMenu.h"
#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/input/Input.h"
#include "host/render/Sprite.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Scrollbar.h"
#include "support/FrameStepper.h"

namespace {

// Tests call carousel() to build the objects, may change its settings, and then step, because
// layout happens on the first frame. Later steps move the scrollbar and scale the thumbnails.
class SliderMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetProcessState();
        canvas = &scene.createObject("Canvas");
        canvas->addComponent<host::Canvas>();
        background = &scene.createObject("Background", canvas).addComponent<host::Image>();
    }
    // A carousel of `count` thumbnails, 200 by 100 with margins of 10, not yet started.
    SliderMenu& carousel(int count) {
        // Appends to thumbs and replaces bar, so a test that builds a second carousel must clear
        // thumbs first.
        host::Object& content = scene.createObject("content", canvas);
        auto& contentRect = content.addComponent<host::RectTransform>();
        for (int i = 0; i < count; ++i) {
            host::Object& t = scene.createObject("thumb" + std::to_string(i), &content);
            t.addComponent<host::RectTransform>();
            t.addComponent<host::Image>();
            thumbs.push_back(&t);
        }
        host::Object& barObject = scene.createObject("scrollbar", canvas);
        barObject.addComponent<host::RectTransform>();
        bar = &barObject.addComponent<host::Scrollbar>();

        SliderMenu& s = scene.createObject("carousel", canvas).addComponent<SliderMenu>();
        for (host::Object* t : thumbs) s.LevelThumbnails.push_back(t->ref());
        s.HorizontalScrollBar = barObject.refTo(bar);
        s.ScrollContent = content.refTo(&contentRect);
        s.Background = host::loadSprite("carousel_backdrop");
        s.Element_Width = 200;
        s.Element_Height = 100;
        s.Element_Margin = 10;
        s.Element_Scale = 2;
        // The transitions are the share of the remaining distance covered in a frame: a focused
        // thumbnail goes half the way to Element_Scale, an unfocused one a quarter of the way back
        // to 1.
        s.Transition_In = 0.5f;
        s.Transition_Out = 0.25f;
        return s;
    }
    void step(int n = 1) { testing_support::stepFrames(scene, n); }
    // Indexes by creation order. The carousel reorders the siblings when focus changes, so looking
    // children up by position would give the wrong thumbnail.
    host::Vector3 scaleOf(int i) const { return thumbs[i]->transform().localScale(); }
    // A finger resting on the screen this frame.
    static void fingerDown() {
        // A touch has to be set again for each frame in which it should count, so callers repeat
        // this before stepping.
        host::input().beginFrame();
        host::input().setTouch(0, host::TouchPhase::Stationary, {10, 10});
    }

    host::Scene scene{"carousel", 2};
    host::Object* canvas = nullptr;
    host::Image* background = nullptr;
    std::vector<host::Object*> thumbs;
    host::Scrollbar* bar = nullptr;
};

// A thumbnail takes 200 + 2 * 10 = 220 units. The content is two such slots wider than the five
// thumbnails, and the first centre is at 110 * 3 = 330, leaving one empty slot at either end.
TEST_F(SliderMenuTest, StartLaysTheThumbnailsOutAndSetsTheStep) {
    SliderMenu& s = carousel(5);
    step();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(thumbs[i]->transform().localPosition(),
                  (host::Vector3{110.0f * static_cast<float>(2 * i + 3), 0, 10}));
        EXPECT_EQ(thumbs[i]->getComponent<host::RectTransform>()->sizeDelta,
                  (host::Vector2{200, 100}));
    }
    EXPECT_EQ(s.ScrollContent->sizeDelta, (host::Vector2{220 * 7, 100}));
    // n is the index of the last thumbnail, 5 - 1, and the scroll range from 0 to 1 is split into
    // that many steps of 0.25.
    EXPECT_EQ(s.n, 4);
    EXPECT_EQ(s.ScrollSteps, 0.25f);
    EXPECT_EQ(background->sprite, s.Background);
}

// Thumbnail i sits at i * 0.25 and owns half a step to either side. The upper edge is included and
// the lower is not: 0.125 still belongs to 0 and 0.375 to 1, so no value has two owners.
TEST_F(SliderMenuTest, EachScrollValueFocusesExactlyOneThumbnail) {
    SliderMenu& s = carousel(5);
    step();
    const std::pair<float, int> cases[] = {{0, 0},      {0.125f, 0}, {0.13f, 1}, {0.3f, 1},
                                           {0.375f, 1}, {0.38f, 2},  {0.9f, 4},  {1, 4}};
    for (auto [v, focused] : cases) {
        SCOPED_TRACE(v);
        std::vector<int> in;
        for (int i = 0; i < 5; ++i)
            if (s.inFocus(v, i)) in.push_back(i);
        EXPECT_EQ(in, std::vector<int>{focused});
    }
}

TEST_F(SliderMenuTest, ReleasedScrollCreepsToTheNearestThumbnailUnlessHeldOrOnDesktop) {
    SliderMenu& s = carousel(5);
    step();
    // A tenth of the remaining distance is covered per frame. From 0.3 toward 0.25 that is 0.005,
    // giving 0.295, then 0.0045, giving 0.2905.
    bar->setValue(0.3f);
    step();
    EXPECT_FLOAT_EQ(bar->value(), 0.295f);
    step();
    EXPECT_FLOAT_EQ(bar->value(), 0.2905f);
    step(200);
    EXPECT_NEAR(bar->value(), 0.25f, 1e-4);

    // A finger on the screen holds it where it is.
    bar->setValue(0.3f);
    // Five free frames would have moved the bar to about 0.28, so an exact 0.3 afterwards shows
    // that the touch stopped the creep.
    for (int i = 0; i < 5; ++i) {
        fingerDown();
        testing_support::stepFrame(scene);
    }
    EXPECT_EQ(bar->value(), 0.3f);
    host::input().clear();

    // On a desktop it stays wherever it is released, but the focus still follows it.
    s.DesktopPlatform = true;
    bar->setValue(0.6f);
    step(30);
    EXPECT_EQ(bar->value(), 0.6f);
    // 0.6 lies between 0.375 and 0.625, which is thumbnail 2's range. Thirty frames are enough for
    // thumbnail 1 to shrink back as well: 0.75 to the power of 30 is about 0.0002.
    EXPECT_NEAR(scaleOf(2).x, 2, 1e-3);
    EXPECT_NEAR(scaleOf(1).x, 1, 1e-3);
}

// The buttons move the target k at once, and the bar follows over later frames. That is why k is
// checked right after a press and the bar only after 300 steps.
TEST_F(SliderMenuTest, NextAndPreviousStepOneThumbnailWithinTheEnds) {
    SliderMenu& s = carousel(5);
    step();
    s.PreviousButton();
    // At the first thumbnail k cannot go lower, yet the press is still recorded in ButtonClicked.
    EXPECT_EQ(s.k, 0);
    EXPECT_TRUE(s.ButtonClicked);
    for (int i = 0; i < 3; ++i) s.NextButton();
    EXPECT_EQ(s.k, 0.75f);
    step(300);
    EXPECT_NEAR(bar->value(), 0.75f, 1e-3);
    EXPECT_EQ(s.k, 0.75f);
    s.NextButton();
    EXPECT_EQ(s.k, 1);
    // Presses beyond the end are not stored up: after two extra ones, a single PreviousButton
    // already leads back to 0.75.
    s.NextButton();
    s.NextButton();
    EXPECT_EQ(s.k, 1);
    step(300);
    EXPECT_NEAR(bar->value(), 1, 1e-3);
    s.PreviousButton();
    EXPECT_EQ(s.k, 0.75f);
}

TEST_F(SliderMenuTest, DragTakesOverFromTheButtons) {
    SliderMenu& s = carousel(5);
    step();
    s.NextButton();
    s.NextButton();
    step(3);
    // Two presses had set the target to 0.5. ContentDrag must drop it and take k from the bar, or
    // the carousel would be pulled away from where it was dragged.
    bar->setValue(0.9f);  // where the player dragged it
    s.ContentDrag();
    EXPECT_FALSE(s.ButtonClicked);
    EXPECT_EQ(s.k, 0.9f);
    step();
    // Both now snap toward the last thumbnail; nothing pulls back toward 0.5.
    EXPECT_FLOAT_EQ(s.k, 0.91f);
    EXPECT_FLOAT_EQ(bar->value(), 0.91f);
    step(300);
    EXPECT_NEAR(bar->value(), 1, 1e-3);
}

TEST_F(SliderMenuTest, FocusedThumbnailGrowsAndComesToTheTopWhileTheOthersShrinkBack) {
    SliderMenu& s = carousel(5);
    s.DesktopPlatform = true;
    step();  // value 0: the first thumbnail
    // Scaling begins on the very first frame: halfway from 1 to 2 is 1.5, and half of what is left
    // then gives 1.75. z is written as 0 along the way.
    EXPECT_FLOAT_EQ(scaleOf(0).x, 1.5f);
    EXPECT_FLOAT_EQ(scaleOf(0).y, 1.5f);
    EXPECT_EQ(scaleOf(0).z, 0);
    EXPECT_EQ(scaleOf(3), (host::Vector3{1, 1, 0}));
    step();
    EXPECT_FLOAT_EQ(scaleOf(0).x, 1.75f);
    // The last sibling is drawn over the others, so the enlarged thumbnail is not covered by its
    // neighbours.
    EXPECT_EQ(thumbs[0]->transform().siblingIndex(), 4u);

    bar->setValue(1);
    step();
    EXPECT_FLOAT_EQ(scaleOf(4).x, 1.5f);
    // A quarter of the 0.75 above normal size is 0.1875, and 1.75 - 0.1875 = 1.5625.
    EXPECT_FLOAT_EQ(scaleOf(0).x, 1.5625f);  // a quarter of the way back to 1
    EXPECT_EQ(thumbs[4]->transform().siblingIndex(), 4u);
}

// The flag is changed after the start and must still take effect, so it is read while running and
// not only during layout.
TEST_F(SliderMenuTest, ScrollbarIsShownOrHiddenBySetting) {
    SliderMenu& s = carousel(3);
    s.Enable_Show_ScrollBar = false;
    step();
    EXPECT_FALSE(bar->object().activeSelf());
    s.Enable_Show_ScrollBar = true;
    step();
    EXPECT_TRUE(bar->object().activeSelf());
}

TEST_F(SliderMenuTest, FewerThanTwoThumbnailsIsReportedAndNothingMoves) {
    for (int count : {0, 1}) {
        SCOPED_TRACE(count);
        // Starts a new log window so that the second pass does not count the first pass's lines.
        host::Log::instance().sceneStarted();
        thumbs.clear();
        SliderMenu& s = carousel(count);
        bar->setValue(0.4f);
        step(5);
        int reported = 0;
        const std::string line =
            "scene: carousel: Canvas/carousel: SliderMenu.LevelThumbnails has " +
            std::to_string(count) + " entries; the carousel needs at least two thumbnails";
        for (const std::string& l : host::Log::instance().sinceSceneStart()) reported += l == line;
        EXPECT_EQ(reported, 1);
        // With one thumbnail the step would be 1 / 0, so the step stays 0 and a button press has
        // nothing to move by.
        EXPECT_EQ(s.ScrollSteps, 0);
        EXPECT_EQ(s.n, 0);
        EXPECT_EQ(bar->value(), 0.4f);
        s.NextButton();
        step();
        EXPECT_EQ(bar->value(), 0.4f);
        // The next pass builds objects with the same names, and the lookup of "Canvas/content"
        // must find the new one. Destroying the content takes its thumbnails along, which is why
        // thumbs is cleared before reuse.
        scene.destroy(s.object());
        scene.destroy(bar->object());
        scene.destroy(*scene.find("Canvas/content"));
        step();
    }
}

}  // namespace
