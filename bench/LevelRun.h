// What the level benchmarks share: their own command-line flags (which ladder scene, an
// optional input script, the autopilot) and a level opened and stepped the way a headless game
// run does it, played by the autopilot as `haulage --autoplay` plays it.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/RunSetup.h"
#include "app/autoplay/Fingers.h"
#include "app/autoplay/LevelPilot.h"
#include "host/core/Log.h"
#include "host/core/Random.h"
#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/engine/Runtime.h"
#include "host/input/Input.h"
#include "host/prefs/Prefs.h"
#include "host/scene/SceneManager.h"

namespace bench {

struct LevelFlags {
    std::string scene = "level15";  // ladder name, index or scene file
    std::string ladder;             // empty: the game's own
    std::string script;             // headless script played from the first frame
    int warmup = 120;               // frames before timing starts
    bool pilot = true;              // the autopilot plays the level (--pilot=0: no input)
};

inline LevelFlags& levelFlags() {
    static LevelFlags flags;
    return flags;
}

// Takes --scene=, --ladder=, --script=, --warmup= and --pilot= out of argv before the benchmark
// library reads the rest.
inline void takeLevelFlags(int& argc, char** argv) {
    LevelFlags& f = levelFlags();
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        auto take = [&](const char* name, std::string& into) {
            const std::size_t n = std::strlen(name);
            if (std::strncmp(a, name, n) != 0) return false;
            into = a + n;
            return true;
        };
        std::string warmup, pilot;
        if (take("--pilot=", pilot)) {
            f.pilot = pilot != "0";
            continue;
        }
        if (take("--scene=", f.scene) || take("--ladder=", f.ladder) || take("--script=", f.script))
            continue;
        if (take("--warmup=", warmup)) {
            f.warmup = std::max(0, std::atoi(warmup.c_str()));
            continue;
        }
        argv[out++] = argv[i];
    }
    argc = out;
}

// The main() of a level benchmark: its own flags, then the library's, then every benchmark
// asked for (through `reporter` when given).
inline int runLevelBenchmarks(int argc, char** argv,
                              benchmark::BenchmarkReporter* reporter = nullptr) {
    takeLevelFlags(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks(reporter);
    benchmark::Shutdown();
    return 0;
}

// A headless game run on one level, started as a game run starts (app/RunSetup.cpp): fresh
// process state, the ladder, the start scene opened at once, the script; frames of exactly
// 1/60 s.
class LevelRun {
  public:
    // Everything before the scene: empty when ready, else why not.
    std::string prepare() {
        host::resetProcessState();
        host::Log::instance().setKeepLines(false);
        const LevelFlags& f = levelFlags();
        host::input().setPlatform(options_.platform);
        host::input().setScreenSize(options_.screenWidth, options_.screenHeight);
        host::prefs().useMemory();
        host::random().seed(options_.seed);
        if (script_.load(f.script) >= 0) return "cannot use the script " + f.script;
        if (!f.script.empty()) host::Log::instance().setKeepLines(true);
        const std::string ladder =
            f.ladder.empty() ? std::string(HAULAGE_SOURCE_DIR) + "/scenes/ladder.json" : f.ladder;
        if (auto problems = host::scenes().loadLadder(ladder); !problems.empty())
            return problems.front().text();
        return {};
    }

    // Opens the start scene (a ladder name or index, or a scene file); empty or why not.
    std::string start() {
        auto& scenes = host::scenes();
        const std::string& name = levelFlags().scene;
        std::filesystem::path file = name;
        int index = -1;
        if (file.extension() != ".json") {
            const bool number = !name.empty() && name.size() < 10 &&
                                name.find_first_not_of("0123456789") == std::string::npos;
            index = number ? std::stoi(name) : scenes.ladder().indexOf(name);
            const host::LadderEntry* entry = scenes.ladder().at(index);
            if (!entry) return "the ladder has no scene '" + name + "'";
            file = entry->file;
        }
        host::SceneLoadResult r = scenes.openFile(file, index);
        if (!r.loaded)
            return r.problems.empty() ? "cannot load " + file.string() : r.problems.front().text();
        if (levelFlags().pilot && scene())
            pilot_ = std::make_unique<app::autoplay::LevelPilot>(*scene());
        return {};
    }

    std::string open() {
        std::string error = prepare();
        return error.empty() ? start() : error;
    }

    // The input of the frame: the script's lines, the autopilot's touches.
    void input() {
        host::input().beginFrame();
        script_.frame(++frame_);
        if (pilot_ && outcome_ == app::autoplay::Outcome::Playing) {
            outcome_ = pilot_->step(fingers_, kFrameTime);
            fingers_.apply();
        }
    }
    // The game's frame alone, for timing it apart from the input.
    void gameFrame() { runtime_.frame(kFrameTime); }
    void frame() {
        input();
        gameFrame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    host::Scene* scene() const { return runtime_.scene(); }
    std::uint64_t frameNumber() const { return frame_; }
    int scriptFailures() const { return script_.failures(); }
    // Still playing (not won or lost); always true without the autopilot.
    bool playing() const { return outcome_ == app::autoplay::Outcome::Playing; }

  private:
    static constexpr float kFrameTime = 1.0f / 60.0f;
    app::Options options_;
    app::ScriptPlayer script_;
    host::Runtime runtime_;
    std::uint64_t frame_ = 0;
    std::unique_ptr<app::autoplay::LevelPilot> pilot_;
    app::autoplay::Fingers fingers_;
    app::autoplay::Outcome outcome_ = app::autoplay::Outcome::Playing;
};

}  // namespace bench
