// Where UI rectangles land on the screen: canvas scaling from a reference resolution, anchors
// and pivots at two screen sizes, nesting, and the transform's offset, rotation and scale.
#include <cmath>

#include "UiTestSupport.h"

using namespace host;
using ui_test::UiWorld;

using UiLayout = ui_test::UiTest;

namespace {

void expectRect(Rect got, Rect want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

}  // namespace

TEST_F(UiLayout, CanvasScalesFromItsReferenceResolution) {
    struct Case {
        int w, h;
        Vector2 reference;
        float match, scale;
    };
    const Case cases[] = {
        {800, 480, {800, 480}, 0, 1},
        {1600, 960, {800, 480}, 0, 2},
        {1280, 720, {800, 480}, 0, 1.6f},
        {1280, 720, {800, 480}, 1, 1.5f},
        {1280, 720, {800, 480}, 0.5f, std::sqrt(1.6f * 1.5f)},
        {1280, 720, {0, 0}, 0.5f, 1},
    };
    for (const Case& c : cases) {
        input().setScreenSize(c.w, c.h);
        UiWorld w;
        w.canvas->referenceResolution = c.reference;
        w.canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(w.canvas->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h << " " << c.match;
        EXPECT_NEAR(w.canvas->size().x * c.scale, static_cast<float>(c.w), 1e-2f);
    }
}

TEST_F(UiLayout, AnchoredWidgetsAtTwoScreenSizes) {
    struct Case {
        int w, h;
        Rect corner, panel, label;
    };
    // Laid out for 800 x 480, following the width.
    const Case cases[] = {
        {800, 480, {680, 20, 100, 50}, {20, 20, 760, 440}, {60, 420, 80, 20}},
        {1600, 960, {1360, 40, 200, 100}, {40, 40, 1520, 880}, {120, 840, 160, 40}},
        // 1280 x 720 is 800 x 450 canvas units: the stretched panel loses height, not width.
        {1280, 720, {1088, 32, 160, 80}, {32, 32, 1216, 656}, {96, 624, 128, 32}},
    };
    for (const Case& c : cases) {
        input().setScreenSize(c.w, c.h);
        UiWorld w;
        w.canvas->referenceResolution = {800, 480};
        // A button kept 20 units in from the bottom-right corner.
        auto& corner = w.scene.createObject("corner", w.canvasObject).addComponent<RectTransform>();
        corner.anchorMin = corner.anchorMax = corner.pivot = {1, 0};
        corner.anchoredPosition = {-20, 20};
        corner.sizeDelta = {100, 50};
        // A panel stretched over the canvas, 20 units in from every side.
        Object& panelObject = w.scene.createObject("panel", w.canvasObject);
        auto& panel = panelObject.addComponent<RectTransform>();
        panel.anchorMin = {0, 0};
        panel.anchorMax = {1, 1};
        panel.sizeDelta = {-40, -40};
        // A label hung from the panel's top-left corner.
        auto& label = w.scene.createObject("label", &panelObject).addComponent<RectTransform>();
        label.anchorMin = label.anchorMax = {0, 1};
        label.pivot = {0, 1};
        label.anchoredPosition = {40, -20};
        label.sizeDelta = {80, 20};
        w.build();
        const std::string size = std::to_string(c.w) + "x" + std::to_string(c.h);
        expectRect(corner.screenRect(), c.corner, size + " corner");
        expectRect(panel.screenRect(), c.panel, size + " panel");
        expectRect(label.screenRect(), c.label, size + " label");
        EXPECT_EQ(label.canvas(), w.canvas);
    }
}

TEST_F(UiLayout, SetSizeKeepsTheAnchors) {
    UiWorld w;
    auto& bar = w.scene.createObject("bar", w.canvasObject).addComponent<RectTransform>();
    bar.anchorMin = {0, 0};
    bar.anchorMax = {1, 0};
    bar.setSize({300, 40});
    EXPECT_EQ(bar.size(), (Vector2{300, 40}));
    EXPECT_EQ(bar.sizeDelta, (Vector2{-500, 40}));
    input().setScreenSize(1000, 480);  // the stretched side follows the canvas
    EXPECT_EQ(bar.size(), (Vector2{500, 40}));
}

TEST_F(UiLayout, TheTransformMovesTurnsAndScalesTheRectangle) {
    UiWorld w;
    Object& o = w.scene.createObject("spinner", w.canvasObject);
    auto& r = o.addComponent<RectTransform>();
    r.sizeDelta = {200, 100};  // centred on the canvas centre (400, 240)
    w.build();
    expectRect(r.screenRect(), {300, 190, 200, 100}, "as laid out");

    o.transform().setLocalPosition({10, -20, 5});
    expectRect(r.screenRect(), {310, 170, 200, 100}, "moved by the transform");
    o.transform().setLocalPosition({});

    o.transform().setLocalScale({2, 0.5f, 1});
    expectRect(r.screenRect(), {200, 215, 400, 50}, "scaled about the pivot");
    o.transform().setLocalScale({1, 1, 1});

    o.transform().setLocalEulerAngles({0, 0, 90});
    EXPECT_NEAR(r.rotation(), 90, 1e-3f);
    expectRect(r.screenRect(), {350, 140, 100, 200}, "a quarter turn");
    auto corners = r.screenCorners();
    // Anticlockwise: the bottom-left corner swings round to the bottom-right.
    EXPECT_NEAR(corners[0].x, 450, 1e-3f);
    EXPECT_NEAR(corners[0].y, 140, 1e-3f);
    EXPECT_TRUE(r.containsScreenPoint({400, 330}));   // inside the turned rectangle only
    EXPECT_FALSE(r.containsScreenPoint({480, 240}));  // inside the unturned one only

    // Children turn with their parent.
    o.transform().setLocalEulerAngles({0, 0, 45});
    auto& child = w.scene.createObject("tip", &o).addComponent<RectTransform>();
    child.anchorMin = child.anchorMax = {1, 0.5f};
    child.sizeDelta = {0, 0};
    Vector2 tip = child.screenCorners()[0];
    EXPECT_NEAR(tip.x, 400 + 100 / std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(tip.y, 240 + 100 / std::sqrt(2.0f), 1e-3f);
}
