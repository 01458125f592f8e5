// A level scene with the whole level cycle, run through the game's frame loop: the fixture
// ladder (three menu stand-ins, then five levels at indices 3 to 7), scripted input, taps on
// the 3D buttons through the main camera, and every log line and platform call of the run.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "flow/GameDialogs.h"
#include "flow/LevelStart.h"
#include "flow/TimeController.h"
#include "host/audio/AudioListener.h"
#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"
#include "host/engine/Runtime.h"
#include "host/input/Input.h"
#include "host/platform/LocalPlatform.h"
#include "host/platform/Platform.h"
#include "host/render/Camera.h"
#include "host/scene/SceneManager.h"

namespace level_cycle_test {

inline std::string cycleFixture(const std::string& file) {
    return std::string(HAULAGE_TEST_FIXTURES) + "/flow/cycle/" + file;
}

class LevelCycleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetProcessState();
        host::Log::instance().setSink(
            [this](std::uint64_t, const std::string& line) { lines.push_back(line); });
        auto problems = host::scenes().loadLadder(cycleFixture("ladder.json"));
        ASSERT_TRUE(problems.empty()) << problems.front().text();
    }
    void TearDown() override { host::Log::instance().setSink({}); }

  public:  // table cases reach the helpers too
    // Loads the ladder's scene `index` now, as at the end of a frame.
    void open(int index) {
        ASSERT_TRUE(host::scenes().loadScene(index));
        ASSERT_TRUE(host::scenes().applyPendingLoad().loaded);
    }
    // The level file at a scene index the ladder does not have.
    void openLevelAt(int index) {
        auto r = host::scenes().openFile(cycleFixture("level.json"), index);
        ASSERT_TRUE(r.loaded) << (r.problems.empty() ? "" : r.problems.front().text());
    }

    host::Scene& scene() { return *host::scenes().current(); }
    host::Object& at(const std::string& path) {
        host::Object* o = scene().find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    bool active(const std::string& path) { return at(path).activeSelf(); }
    TimeController& countdown() { return *at("Main Camera").getComponent<TimeController>(); }
    GameDialogs& dialogs() { return *at("Main Camera").getComponent<GameDialogs>(); }
    LevelStart& intro() { return *at("intro").getComponent<LevelStart>(); }
    std::string timeText() { return at("hud/timebg/time").getComponent<host::TextMesh>()->text; }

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
    // Skips the intro: the countdown starts with the next frame.
    void startCountdown() { countdown().setEnabled(true); }

    // A finger down where the main camera sees `path`, lifted the next frame.
    void tap(const std::string& path) { tapAt(screenOf(path)); }
    void tapAt(host::Vector2 point) {
        frame([&](host::Input& in) { in.setTouch(0, host::TouchPhase::Began, point); });
        frame([&](host::Input& in) { in.setTouch(0, host::TouchPhase::Ended, point); });
    }
    host::Vector2 screenOf(const std::string& path) {
        host::Camera* cam = host::Camera::main(scene());
        EXPECT_NE(cam, nullptr);
        host::Vector3 s = cam->worldToScreenPoint(at(path).transform().position());
        return {s.x, s.y};
    }
    // The Android back key, released in the second of two frames.
    void backKey() {
        frame([](host::Input& in) { in.key("escape", true); });
        frame([](host::Input& in) { in.key("escape", false); });
    }

    std::vector<host::PlatformCall> calls() {
        return dynamic_cast<host::LocalPlatform&>(host::platform()).calls();
    }
    std::vector<std::string> callsOf(const std::string& kindPrefix) {
        std::vector<std::string> out;
        for (const auto& c : calls())
            if (c.kind.rfind(kindPrefix, 0) == 0) out.push_back(c.describe());
        return out;
    }
    int count(const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    bool logged(const std::string& prefix) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }

    host::Runtime runtime;
    std::vector<std::string> lines;
};

}  // namespace level_cycle_test
