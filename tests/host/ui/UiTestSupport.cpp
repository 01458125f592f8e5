// The UI test world.
#include "UiTestSupport.h"

using namespace host;

namespace ui_test {

// Builds the scene that widget tests run in and feeds it scripted input one frame at a time. The
// constructor opens the build, box(), image() and button() add objects under the canvas, and
// build() closes it before frames are run. Clicks reach the probe through the names bound here,
// which call() writes as scene data. The fixture resets the process-wide log and input around each
// test.
void ClickProbe::bind(Binder<ClickProbe>& b) {
    b.method("pick", &ClickProbe::pick)
        .method("poke", &ClickProbe::poke)
        .method("hide", &ClickProbe::hide);
}
HOST_REGISTER_COMPONENT(ClickProbe, "UiTestClickProbe");

Json call(const char* method) {
    return {{"object", "probe"}, {"component", "UiTestClickProbe"}, {"method", method}};
}
Json call(const char* method, Json argument) {
    Json j = call(method);
    j["argument"] = std::move(argument);
    return j;
}

UiWorld::UiWorld() {
    // The build stays open after the constructor, so a test can still add objects and set fields
    // before build().
    scene.beginBuild();
    canvasObject = &scene.createObject("Canvas");
    canvas = &canvasObject->addComponent<Canvas>();
    // The object and component names must match the ones call() writes.
    probe = &scene.createObject("probe").addComponent<ClickProbe>();
}

Object& UiWorld::box(const std::string& name, Object* parent, Rect r) {
    Object& o = scene.createObject(name, parent ? parent : canvasObject);
    auto& rt = o.addComponent<RectTransform>();
    // With anchors and pivot on the bottom-left corner, position is an offset from the parent's
    // corner and sizeDelta the plain size: {500, 100, 200, 200} spans x 500 to 700.
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = {r.x, r.y};
    rt.sizeDelta = {r.width, r.height};
    return o;
}

Image& UiWorld::image(const std::string& name, Object* parent, Rect r) {
    return box(name, parent, r).addComponent<Image>();
}

Button& UiWorld::button(const std::string& name, Object* parent, Rect r,
                        const std::vector<Json>& onClick) {
    Object& o = box(name, parent, r);
    o.addComponent<Image>();
    auto& b = o.addComponent<Button>();
    Json calls = Json::array();
    for (const Json& c : onClick) calls.push_back(c);
    std::string err = set(b, "onClick", calls);
    // EXPECT, since a fatal ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(err, "") << name;
    return b;
}

std::string UiWorld::set(Component& c, const char* field, const Json& value) {
    const ComponentType* t = Registry::instance().typeOf(c);
    const FieldBinding* f = t ? t->field(field) : nullptr;
    if (!f) return std::string("no field ") + field;
    FieldContext ctx;
    ctx.resolveObject = [this](const std::string& path) { return scene.find(path); };
    std::string err;
    return f->set(c, value, ctx, err) ? std::string() : err;
}

void UiWorld::frame(const std::function<void(Input&)>& feed, float dt) {
    // The input frame must open before the script feeds it, and the scene simulates last to see
    // that input.
    input().beginFrame();
    if (feed) feed(input());
    scene.simulate(dt);
}

void UiWorld::tap(Vector2 at, float dt) {
    // Began and Ended go in separate frames, so the scene simulates once with the touch down.
    frame([&](Input& in) { in.setTouch(0, TouchPhase::Began, at); }, dt);
    frame([&](Input& in) { in.setTouch(0, TouchPhase::Ended, at); }, dt);
}

void UiWorld::mouseClick(Vector2 at) {
    frame([&](Input& in) { in.mouseButton(true, at); });
    frame([&](Input& in) { in.mouseButton(false, at); });
}

void UiTest::SetUp() {
    resetProcessState();
    Log::instance().sceneStarted();
    input().clear();
    input().setScreenSize(800, 480);
}

void UiTest::TearDown() {
    input().clear();
    // The input object outlives the test, so the screen size must not leak into the next one.
    input().setScreenSize(1280, 720);
    resetProcessState();
}

int logLinesContaining(const std::string& text) {
    // Counts lines, not occurrences: a line holding the text twice adds one.
    int n = 0;
    for (const std::string& l : Log::instance().sinceSceneStart())
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace ui_test
