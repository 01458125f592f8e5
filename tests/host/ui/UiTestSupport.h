// A small UI world for the widget tests: a scene with a canvas, boxes and buttons laid out in
// canvas units from the bottom-left corner, a behaviour whose methods buttons call, and frames
// fed with scripted pointer input.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/core/Behaviour.h"
#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/input/Input.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UiSystem.h"

namespace ui_test {

// What scene data binds the buttons to.
class ClickProbe : public host::Behaviour {
  public:
    std::vector<int> picked;
    int pokes = 0;
    host::Ref<host::Object> toHide;

    void pick(int level) { picked.push_back(level); }
    void poke() { ++pokes; }
    void hide() {
        if (toHide) toHide->setActive(false);
    }
    static void bind(host::Binder<ClickProbe>& b);
};

// A call of the probe's method as scene data writes it.
host::Json call(const char* method);
host::Json call(const char* method, host::Json argument);

class UiWorld {
  public:
    UiWorld();
    host::Scene scene;
    host::Object* canvasObject = nullptr;
    host::Canvas* canvas = nullptr;
    ClickProbe* probe = nullptr;

    // An object with a RectTransform covering `r` (bottom-left corner, size) of its parent.
    host::Object& box(const std::string& name, host::Object* parent, host::Rect r);
    host::Image& image(const std::string& name, host::Object* parent, host::Rect r);
    // An image with a button on it, its clicks bound to the calls `onClick`.
    host::Button& button(const std::string& name, host::Object* parent, host::Rect r,
                         const std::vector<host::Json>& onClick = {});
    // Ends building: everything comes to life, as after a scene load.
    void build() { scene.finishBuild(); }
    // Sets a field from scene data; the error, or empty.
    std::string set(host::Component& c, const char* field, const host::Json& value);

    // One frame of the loop up to the UI: new input frame, the script's input, simulate.
    void frame(const std::function<void(host::Input&)>& feed = {}, float dt = 1.0f / 60);
    void tap(host::Vector2 at, float dt = 1.0f / 60);  // a touch that begins, then ends
    void mouseClick(host::Vector2 at);
    host::UiSystem& ui() { return host::UiSystem::of(scene); }
};

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

int logLinesContaining(const std::string& text);

}  // namespace ui_test
