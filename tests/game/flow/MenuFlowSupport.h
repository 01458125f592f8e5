// The menu scenes for the flow tests: the fixture ladder (main menu, a spare scene, the level
// list and fifteen small levels), frames through the game's frame loop with scripted input,
// taps on 3D colliders through the main camera, and every log line of the run.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/engine/Runtime.h"
#include "host/input/Input.h"
#include "host/platform/LocalPlatform.h"
#include "host/platform/Platform.h"
#include "host/render/Camera.h"
#include "host/scene/SceneManager.h"

namespace menu_test {

inline std::string menuFixture(const std::string& file) {
    return std::string(HAULAGE_TEST_FIXTURES) + "/flow/menus/" + file;
}

class MenuFlowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetProcessState();
        host::Log::instance().setSink(
            [this](std::uint64_t, const std::string& line) { lines.push_back(line); });
        auto problems = host::scenes().loadLadder(menuFixture("ladder.json"));
        ASSERT_TRUE(problems.empty()) << problems.front().text();
    }
    void TearDown() override { host::Log::instance().setSink({}); }

    // Loads a scene of the ladder now, as at the end of a frame.
    void open(int index) {
        ASSERT_TRUE(host::scenes().loadScene(index));
        ASSERT_TRUE(host::scenes().applyPendingLoad().loaded);
    }
    void openFile(const std::string& file, int index) {
        auto r = host::scenes().openFile(menuFixture(file), index);
        ASSERT_TRUE(r.loaded) << (r.problems.empty() ? "" : r.problems.front().text());
    }

    host::Scene& scene() { return *host::scenes().current(); }
    host::Object& at(const std::string& path) {
        host::Object* o = scene().find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    template <class T>
    T& component(const std::string& path) {
        T* c = at(path).getComponent<T>();
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }

    // One frame of the game loop with this frame's input.
    void frame(const std::function<void(host::Input&)>& feed = {}) {
        host::input().beginFrame();
        if (feed) feed(host::input());
        runtime.frame(1.0f / 60.0f);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Where the main camera sees an object's origin.
    host::Vector2 screenOf(const std::string& path) {
        host::Camera* cam = host::Camera::main(scene());
        EXPECT_NE(cam, nullptr);
        host::Vector3 s = cam->worldToScreenPoint(at(path).transform().position());
        return {s.x, s.y};
    }
    // A finger down on the screen point for one frame, lifted the next.
    void tap(host::Vector2 point) {
        frame([&](host::Input& in) { in.setTouch(0, host::TouchPhase::Began, point); });
        frame([&](host::Input& in) { in.setTouch(0, host::TouchPhase::Ended, point); });
    }
    void tapOn(const std::string& path) { tap(screenOf(path)); }
    void releaseKey(const char* key) {
        frame([&](host::Input& in) { in.key(key, true); });
        frame([&](host::Input& in) { in.key(key, false); });
    }

    bool logged(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    int loggedCount(const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    const std::vector<host::PlatformCall>& calls() {
        return dynamic_cast<host::LocalPlatform&>(host::platform()).calls();
    }

    host::Runtime runtime;
    std::vector<std::string> lines;  // every log line since SetUp
};

}  // namespace menu_test
