// Start-up of a headless run: options, ladder, start scene, script; then the frame loop.
#include "app/HeadlessRunner.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/ScriptActions.h"
#include "host/core/Log.h"
#include "host/core/Random.h"
#include "host/engine/Runtime.h"
#include "host/input/Input.h"
#include "host/platform/Platform.h"
#include "host/prefs/Prefs.h"
#include "host/scene/SceneDump.h"
#include "host/scene/SceneManager.h"

namespace app {

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr std::uint64_t kDefaultFrames = 600;

std::string defaultLadder() { return std::string(HAULAGE_SOURCE_DIR) + "/scenes/ladder.json"; }

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool isIndex(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos && s.size() < 10;
}

int printProblems(const std::vector<host::SceneProblem>& problems) {
    for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.text().c_str());
    return 2;
}

// Loads the start scene at once; returns an exit status, or -1 when it loaded.
int openStartScene(const Options& o) {
    auto& scenes = host::scenes();
    std::filesystem::path file;
    int index = o.index.value_or(-1);
    if (endsWith(o.scene, ".json")) {
        file = o.scene;
    } else {
        int ladderIndex = o.scene.empty() ? 0
                          : isIndex(o.scene) ? std::stoi(o.scene)
                                             : scenes.ladder().indexOf(o.scene);
        const host::LadderEntry* entry = scenes.ladder().at(ladderIndex);
        if (!entry) {
            std::fprintf(stderr, "haulage: the ladder has no scene '%s'\n",
                         o.scene.empty() ? "0" : o.scene.c_str());
            return 2;
        }
        file = entry->file;
        if (!o.index) index = ladderIndex;
    }
    host::SceneLoadResult r = scenes.openFile(file, index);
    if (!r.loaded) {
        if (r.problems.empty())
            std::fprintf(stderr, "haulage: cannot load scene file %s\n", file.string().c_str());
        return printProblems(r.problems);
    }
    return -1;
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

}  // namespace

int runHeadless(const Options& o) {
    if (!o.quiet) {
        host::Log::instance().setSink([](std::uint64_t frame, const std::string& line) {
            std::printf("[frame %llu] %s\n", static_cast<unsigned long long>(frame),
                        line.c_str());
        });
    }
    host::input().setPlatform(o.platform);
    host::input().setScreenSize(o.screenWidth, o.screenHeight);
    host::random().seed(o.seed);
    if (o.prefs.empty())
        host::prefs().useMemory();
    else
        host::prefs().useFile(o.prefs);

    ParsedScript script;
    std::string scriptName = std::filesystem::path(o.script).filename().string();
    if (!o.script.empty()) {
        std::string text;
        if (!readFile(o.script, text)) {
            std::fprintf(stderr, "haulage: cannot read script %s\n", o.script.c_str());
            return 2;
        }
        script = parseScript(text, scriptName);
        if (!script.errors.empty()) {
            for (const auto& e : script.errors) std::fprintf(stderr, "%s\n", e.c_str());
            return 2;
        }
    }

    auto& scenes = host::scenes();
    if (auto problems = scenes.loadLadder(o.ladder.empty() ? defaultLadder() : o.ladder);
        !problems.empty())
        return printProblems(problems);
    if (int status = openStartScene(o); status >= 0) return status;

    const std::uint64_t frames =
        o.frames.value_or(o.script.empty() ? kDefaultFrames : std::max<std::uint64_t>(1, script.lastFrame()));
    ScriptActions actions(scriptName);
    host::Runtime runtime;
    std::size_t next = 0;
    for (std::uint64_t frame = 1; frame <= frames; ++frame) {
        host::input().beginFrame();
        actions.beginFrame(frame);
        while (next < script.lines.size() && script.lines[next].frame <= frame)
            actions.apply(script.lines[next++]);
        runtime.frame(kFrameTime);
        std::fflush(stdout);
        if (scenes.quitRequested() || host::platform().quitRequested()) break;
    }
    if (next < script.lines.size())
        std::fprintf(stderr, "haulage: the run ended before %zu script line(s), from line %d on\n",
                     script.lines.size() - next, script.lines[next].lineNumber);

    if (o.dump && scenes.current())
        std::printf("%s\n", host::dumpScene(*scenes.current()).dump(2).c_str());
    host::prefs().flush();
    std::fflush(stdout);
    return actions.failures() > 0 ? 1 : 0;
}

}  // namespace app
