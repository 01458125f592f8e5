// Scrollbars and scrolling areas: dragging the handle, the content following the bar's value
// (as the level carousel sets it), and a drag over the content that scrolls instead of
// clicking the thumbnail it began on.
#include "UiTestSupport.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Scrollbar.h"

using namespace host;
using ui_test::call;
using ui_test::UiWorld;

using UiScroll = ui_test::UiTest;

namespace {

void touch(UiWorld& w, TouchPhase phase, Vector2 at) {
    w.frame([&](Input& in) { in.setTouch(0, phase, at); });
}

}  // namespace

TEST_F(UiScroll, DraggingTheHandleMovesTheValue) {
    UiWorld w;
    Object& barObject = w.box("bar", nullptr, {100, 100, 400, 20});
    barObject.addComponent<Image>();
    auto& bar = barObject.addComponent<Scrollbar>();
    bar.setSize(0.25f);
    ASSERT_EQ(w.set(bar, "onDrag", Json::array({call("poke")})), "");
    w.build();

    // The handle covers the first quarter; its middle is 50 units in.
    touch(w, TouchPhase::Began, {150, 110});
    EXPECT_TRUE(bar.isDragging());
    EXPECT_EQ(bar.value(), 0);
    EXPECT_EQ(w.probe->pokes, 0);  // taking the handle where it is moves nothing
    touch(w, TouchPhase::Moved, {250, 110});
    EXPECT_NEAR(bar.value(), 100.0f / 300, 1e-5f);  // 300 units of travel
    EXPECT_EQ(w.probe->pokes, 1);
    touch(w, TouchPhase::Moved, {900, 300});  // far past the end, and off the bar
    EXPECT_EQ(bar.value(), 1);
    touch(w, TouchPhase::Ended, {900, 300});
    EXPECT_FALSE(bar.isDragging());
    EXPECT_EQ(w.probe->pokes, 2);

    // A press beside the handle brings its middle under the finger.
    touch(w, TouchPhase::Began, {300, 110});
    EXPECT_NEAR(bar.value(), 0.5f, 1e-5f);
    touch(w, TouchPhase::Ended, {300, 110});

    // Reversed, the far end is 0.
    bar.direction = ScrollbarDirection::RightToLeft;
    touch(w, TouchPhase::Began, {450, 110});
    EXPECT_NEAR(bar.value(), 0, 1e-5f);
    touch(w, TouchPhase::Ended, {450, 110});

    // A bar that is not interactable cannot be dragged.
    bar.interactable = false;
    touch(w, TouchPhase::Began, {300, 110});
    EXPECT_FALSE(bar.isDragging());
    EXPECT_NEAR(bar.value(), 0, 1e-5f);
}

// A window 400 units wide over a row of five 200-unit thumbnails, with a scrollbar.
class Carousel {
  public:
    explicit Carousel(UiWorld& w) {
        Object& window = w.box("window", nullptr, {100, 100, 400, 200});
        window.addComponent<Image>();
        area = &window.addComponent<ScrollRect>();
        Object& row = w.box("content", &window, {0, 0, 1000, 200});
        for (int i = 0; i < 5; ++i)
            thumbs.push_back(&w.button("thumb" + std::to_string(i), &row, {200.0f * i, 0, 200, 200},
                                       {call("pick", i + 1)}));
        Object& barObject = w.box("bar", nullptr, {100, 50, 400, 20});
        barObject.addComponent<Image>();
        bar = &barObject.addComponent<Scrollbar>();
        EXPECT_EQ(w.set(*area, "content", "Canvas/window/content"), "");
        EXPECT_EQ(w.set(*area, "horizontalScrollbar", "Canvas/bar"), "");
        EXPECT_EQ(w.set(*area, "onDrag", Json::array({call("poke")})), "");
        content = row.getComponent<RectTransform>();
    }
    float contentLeft() const { return content->screenRect().x; }

    ScrollRect* area = nullptr;
    Scrollbar* bar = nullptr;
    RectTransform* content = nullptr;
    std::vector<Button*> thumbs;
};

TEST_F(UiScroll, ContentFollowsTheScrollbar) {
    UiWorld w;
    Carousel c(w);
    w.build();
    w.frame();
    EXPECT_NEAR(c.contentLeft(), 100, 1e-3f);  // 0: left edges together
    c.bar->setValue(1);
    w.scene.present();
    EXPECT_NEAR(c.contentLeft(), 100 - 600, 1e-3f);  // 1: right edges together
    c.bar->setValue(0.25f);
    w.frame();
    EXPECT_NEAR(c.contentLeft(), 100 - 150, 1e-3f);
    EXPECT_NEAR(c.area->overflow().x, 600, 1e-3f);
    // The taps land on the thumbnails where they are now drawn.
    w.tap({120, 150});  // 170 units into the row: the first thumbnail
    w.tap({260, 150});  // 310 units in: the second
    EXPECT_EQ(w.probe->picked, (std::vector<int>{1, 2}));
}

TEST_F(UiScroll, ADragOverTheContentScrollsInsteadOfClicking) {
    UiWorld w;
    Carousel c(w);
    w.build();

    touch(w, TouchPhase::Began, {310, 150});  // 210 units into the row: the second thumbnail
    EXPECT_TRUE(c.thumbs[1]->isPressed());
    touch(w, TouchPhase::Moved, {305, 150});  // a shaky finger is still a tap
    EXPECT_EQ(c.bar->value(), 0);
    EXPECT_FALSE(c.area->isDragging());
    touch(w, TouchPhase::Moved, {250, 150});  // 60 units left from the press: a drag
    EXPECT_TRUE(c.area->isDragging());
    EXPECT_FALSE(c.thumbs[1]->isPressed());
    EXPECT_NEAR(c.bar->value(), 60.0f / 600, 1e-5f);
    EXPECT_NEAR(c.contentLeft(), 100 - 60, 1e-3f);  // the content moves with the finger
    EXPECT_EQ(w.probe->pokes, 1);
    touch(w, TouchPhase::Moved, {10, 150});
    EXPECT_NEAR(c.bar->value(), 300.0f / 600, 1e-5f);
    touch(w, TouchPhase::Ended, {10, 150});
    EXPECT_TRUE(w.probe->picked.empty());  // released over another thumbnail, after a drag
    EXPECT_EQ(w.probe->pokes, 2);

    // Without moving, a press is a click on the thumbnail under it: 300 units scrolled, 210
    // into the window, is 510 into the row.
    w.tap({310, 150});
    EXPECT_EQ(w.probe->picked, std::vector<int>{3});
    // Thumbnails scrolled out of the window take no taps there.
    w.tap({550, 150});
    EXPECT_EQ(w.probe->picked, std::vector<int>{3});
}
