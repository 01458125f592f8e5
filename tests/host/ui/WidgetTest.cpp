// Widget values that behaviours depend on: the image fill and the scrollbar value stay within
// 0..1 whether scene data or code sets them; the draw order the window back end follows.
#include <cmath>
#include <limits>

#include "UiTestSupport.h"
#include "host/ui/Scrollbar.h"
#include "host/ui/Text.h"

using namespace host;
using ui_test::UiWorld;

using UiWidgets = ui_test::UiTest;

TEST_F(UiWidgets, FillAmountStaysWithinZeroAndOne) {
    UiWorld w;
    Image& img = w.image("bar", nullptr, {0, 0, 10, 10});
    EXPECT_EQ(img.fillAmount(), 1);
    struct Case {
        float given, kept;
    };
    const Case cases[] = {{0.25f, 0.25f}, {1.3f, 1}, {-0.2f, 0},
                          {1, 1},         {0, 0},    {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        img.setFillAmount(c.given);
        EXPECT_EQ(img.fillAmount(), c.kept) << c.given;
    }
    // The loading bar's "grows by speed x time, and starts over at exactly 1".
    img.setFillAmount(0.9f);
    img.setFillAmount(img.fillAmount() + 0.5f);
    EXPECT_TRUE(img.fillAmount() == 1.0f);
    // Scene data is clamped the same way.
    for (const Case& c : {Case{2.5f, 1}, Case{-1, 0}, Case{0.5f, 0.5f}}) {
        ASSERT_EQ(w.set(img, "fillAmount", c.given), "");
        EXPECT_EQ(img.fillAmount(), c.kept) << c.given;
    }
    EXPECT_NE(w.set(img, "fillAmount", "full"), "");
}

TEST_F(UiWidgets, ScrollbarValueAndSizeStayWithinZeroAndOne) {
    UiWorld w;
    auto& bar = w.box("bar", nullptr, {0, 0, 100, 10}).addComponent<Scrollbar>();
    for (float v : {-3.0f, 0.4f, 7.0f}) {
        bar.setValue(v);
        bar.setSize(v);
        EXPECT_EQ(bar.value(), clamp01(v));
        EXPECT_EQ(bar.size(), clamp01(v));
    }
    ASSERT_EQ(w.set(bar, "value", 1.5), "");
    EXPECT_EQ(bar.value(), 1);
    EXPECT_EQ(w.set(bar, "direction", "bottomToTop"), "");
    EXPECT_EQ(bar.direction, ScrollbarDirection::BottomToTop);
    EXPECT_NE(w.set(bar, "direction", "up"), "");
}

TEST_F(UiWidgets, DrawOrderIsCanvasOrderThenTheTree) {
    UiWorld w;
    Image& back = w.image("back", nullptr, {0, 0, 800, 480});
    Object& panel = w.box("panel", nullptr, {0, 0, 100, 100});
    Image& icon = w.image("icon", &panel, {0, 0, 10, 10});
    auto& label = w.box("label", &panel, {0, 0, 10, 10}).addComponent<Text>();
    Object& hidden = w.box("hidden", nullptr, {0, 0, 10, 10});
    hidden.addComponent<Image>();
    hidden.setActive(false);
    Object& overlay = w.scene.createObject("overlay");
    overlay.addComponent<Canvas>().sortingOrder = 5;
    Image& cover = w.image("cover", &overlay, {0, 0, 10, 10});
    w.build();
    EXPECT_EQ(w.ui().drawOrder(), (std::vector<Graphic*>{&back, &icon, &label, &cover}));
    overlay.getComponent<Canvas>()->setEnabled(false);  // a switched-off canvas shows nothing
    EXPECT_EQ(w.ui().drawOrder(), (std::vector<Graphic*>{&back, &icon, &label}));
}
