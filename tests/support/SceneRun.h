// A test that runs scenes of a fixture ladder through the game's frame loop: scripted input,
// taps where the main camera sees an object, and every log line and platform call of the run.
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

namespace testing_support {

class SceneRun : public ::testing::Test {
protected:
    // `folder` below tests/fixtures holds ladder.json and its scenes.
    explicit SceneRun(std::string folder) : folder_(std::move(folder)) {}

    void SetUp() override {
        host::resetProcessState();
        host::Log::instance().setSink(
            [this](std::uint64_t, const std::string& line) { lines.push_back(line); });
        auto problems = host::scenes().loadLadder(fixture("ladder.json"));
        ASSERT_TRUE(problems.empty()) << problems.front().text();
    }
    void TearDown() override { host::Log::instance().setSink({}); }

public:  // table cases reach the helpers too
    std::string fixture(const std::string& file) const {
        return std::string(HAULAGE_TEST_FIXTURES) + "/" + folder_ + "/" + file;
    }
    // Loads the ladder's scene `index` now, as at the end of a frame.
    void open(int index) {
        ASSERT_TRUE(host::scenes().loadScene(index));
        ASSERT_TRUE(host::scenes().applyPendingLoad().loaded);
    }
    // Loads a file of the fixture folder now, reporting `index` as its scene index.
    void openFile(const std::string& file, int index) {
        auto r = host::scenes().openFile(fixture(file), index);
        ASSERT_TRUE(r.loaded) << (r.problems.empty() ? "" : r.problems.front().text());
    }

    host::Scene& scene() { return *host::scenes().current(); }
    host::Object& at(const std::string& path) {
        host::Object* o = scene().find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    bool active(const std::string& path) { return at(path).activeSelf(); }
    template <class T>
    T& component(const std::string& path) {
        T* c = at(path).getComponent<T>();
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }

    // One frame of the game loop of `dt` real seconds with this frame's input.
    void frame(const std::function<void(host::Input&)>& feed = {}, float dt = 1.0f / 60.0f) {
        host::input().beginFrame();
        if (feed) feed(host::input());
        runtime.frame(dt);
    }
    void frameOf(float dt) { frame({}, dt); }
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
    void tapAt(host::Vector2 point) {
        frame([&](host::Input& in) { in.setTouch(0, host::TouchPhase::Began, point); });
        frame([&](host::Input& in) { in.setTouch(0, host::TouchPhase::Ended, point); });
    }
    void tap(const std::string& path) { tapAt(screenOf(path)); }
    // A key pressed in one frame and released in the next.
    void releaseKey(const char* key) {
        frame([&](host::Input& in) { in.key(key, true); });
        frame([&](host::Input& in) { in.key(key, false); });
    }
    void backKey() { releaseKey("escape"); }

    bool logged(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    bool loggedPrefix(const std::string& prefix) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
    int count(const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    const std::vector<host::PlatformCall>& calls() {
        return dynamic_cast<host::LocalPlatform&>(host::platform()).calls();
    }
    std::vector<std::string> callsOf(const std::string& kindPrefix) {
        std::vector<std::string> out;
        for (const auto& c : calls())
            if (c.kind.rfind(kindPrefix, 0) == 0) out.push_back(c.describe());
        return out;
    }

    host::Runtime runtime;
    std::vector<std::string> lines;  // every log line since SetUp

private:
    std::string folder_;
};

}  // namespace testing_support
