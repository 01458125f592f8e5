// Runs the game's own ladders and scenes (scenes/ladder*.json) through the frame loop, as the
// game ships them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/engine/Runtime.h"
#include "host/input/Input.h"
#include "host/scene/SceneManager.h"

namespace shipped_test {

// A test loads a ladder with loadShippedLadder, picks a scene from levelIndices, opens it and
// steps it with frame. The ladder comes first, because levelIndices reads the entries of the
// ladder loaded last. scene, at and component look into whichever scene is current.
class ShippedScenes : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetProcessState();
        host::Log::instance().setSink([](std::uint64_t, const std::string&) {});
    }
    void TearDown() override { host::Log::instance().setSink({}); }

    static std::filesystem::path scenesFolder() {
        return std::filesystem::path(HAULAGE_TEST_FIXTURES) / ".." / ".." / "scenes";
    }
    // The ladder files the game ships: its own ladder.json and the mission ladders beside it.
    static std::vector<std::string> shippedLadders() {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(scenesFolder())) {
            const std::string name = e.path().filename().string();
            // rfind with position 0 is a prefix test, so ladder2.json passes and my_ladder.json
            // does not.
            if (name.rfind("ladder", 0) == 0 && e.path().extension() == ".json")
                out.push_back(name);
        }
        // A directory is listed in no fixed order. The sort is by character, so ladder10.json
        // comes before ladder2.json.
        std::sort(out.begin(), out.end());
        return out;
    }
    void loadShippedLadder(const std::string& file) {
        host::resetProcessState();
        auto problems = host::scenes().loadLadder(scenesFolder() / file);
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(problems.empty()) << problems.front().text();
    }
    // The indices of the ladder's levels: the scenes named "level" followed by a number.
    static std::vector<int> levelIndices() {
        std::vector<int> out;
        const auto& entries = host::scenes().ladder().entries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string& n = entries[i].name;
            // The length check keeps out a bare "level", which the digit search alone would
            // accept. "level12" passes, while "level1b" fails at its last letter.
            if (n.size() > 5 && n.rfind("level", 0) == 0 &&
                n.find_first_not_of("0123456789", 5) == std::string::npos)
                out.push_back(static_cast<int>(i));
        }
        return out;
    }
    void open(int index) {
        ASSERT_TRUE(host::scenes().loadScene(index));
        // Applying the pending load here makes the scene current when open returns, without a
        // frame having run.
        auto r = host::scenes().applyPendingLoad();
        ASSERT_TRUE(r.loaded) << (r.problems.empty() ? "" : r.problems.front().text());
    }

    host::Scene& scene() { return *host::scenes().current(); }
    host::Object& at(const std::string& path) {
        host::Object* o = scene().find(path);
        // A reference cannot stand for a missing object, so the lookup throws and GoogleTest
        // reports the message as a failure.
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    template <class T>
    T& component(const std::string& path) {
        T* c = at(path).getComponent<T>();
        if (!c) throw std::runtime_error(path + " has no such component");
        return *c;
    }
    void frame() {
        host::input().beginFrame();
        runtime.frame(1.0f / 60.0f);
    }

    host::Runtime runtime;
};

}  // namespace shipped_test
