// Shared set-up of the scene tests: a fresh process, fixture paths, and frames that end with
// the scene manager's load step, as the game loop's do.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestComponents.h"
#include "host/core/Registry.h"
#include "host/core/Time.h"
#include "host/scene/SceneManager.h"
#include "support/FrameStepper.h"

namespace scene_test {

inline std::filesystem::path fixtureDir() {
    return std::filesystem::path(HAULAGE_TEST_FIXTURES) / "scene";
}
inline std::filesystem::path fixture(const std::string& name) {
    return fixtureDir() / name;
}

inline std::string joined(const std::vector<host::SceneProblem>& problems) {
    std::string out;
    for (const auto& p : problems) out += p.text() + "\n";
    return out;
}

// One frame of the game loop on whatever scene is running.
inline host::SceneLoadResult frame() {
    if (host::Scene* s = host::scenes().current())
        testing_support::stepFrame(*s);
    else
        host::time().advance(1.0f / 60.0f);
    return host::scenes().applyPendingLoad();
}

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetProcessState();
        hooks().clear();
    }
    void TearDown() override { host::resetProcessState(); }
};

}  // namespace scene_test
