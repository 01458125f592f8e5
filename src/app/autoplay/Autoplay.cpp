// The autopilot's run: the levels of the ladder in order, each played to its result dialog.
// A won level goes on by its Next button; a lost one is left for the next level by the same
// load the level list makes.
#include "app/autoplay/Autoplay.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/RunSetup.h"
#include "app/autoplay/LevelPilot.h"
#include "app/autoplay/MissionPilot.h"
#include "flow/LevelReport.h"
#include "host/audio/AudioListener.h"
#include "host/core/Behaviour.h"
#include "host/core/Scene.h"
#include "host/engine/Runtime.h"
#include "host/input/Input.h"
#include "host/prefs/Prefs.h"
#include "host/scene/SceneManager.h"

namespace app {

namespace {

constexpr float kPilotFrameTime = 1.0f / 60.0f;
// A level that shows no result this long after it started is reported as stuck.
constexpr int kLevelFrameLimit = 60 * 60 * 12;
// Frames to wait for the next scene after Next.
constexpr int kLoadFrameLimit = 60 * 20;

// The ladder's levels, "level1", "level2", ... in ladder order.
std::vector<std::string> ladderLevels() {
    std::vector<std::string> out;
    for (const host::LadderEntry& e : host::scenes().ladder().entries())
        if (e.name.rfind("level", 0) == 0 && e.name.size() > 5 &&
            e.name.find_first_not_of("0123456789", 5) == std::string::npos)
            out.push_back(e.name);
    return out;
}

bool chooseLevels(const std::string& which, std::vector<std::string>& out) {
    const std::vector<std::string> all = ladderLevels();
    if (which == "all") return out = all, !all.empty();
    const std::string name =
        which.find_first_not_of("0123456789") == std::string::npos ? "level" + which : which;
    if (host::scenes().ladder().indexOf(name) < 0) return false;
    out = {name};
    return true;
}

// What is alive at the end of a round, in the scene that ends it and in the process: the same
// figures after every round mean nothing piles up across scene loads.
struct Census {
    std::size_t objects = 0, routines = 0, sources = 0;
    bool operator==(const Census&) const = default;
};

Census census() {
    Census c;
    if (const host::Scene* scene = host::scenes().current()) {
        c.objects = scene->allObjects().size();
        for (host::Component* comp : scene->componentsInOrder())
            if (auto* b = dynamic_cast<host::Behaviour*>(comp)) c.routines += b->runningRoutines();
    }
    c.sources = host::audio().liveSources().size();
    return c;
}

// Resident and peak resident memory of the process in MB, from /proc (0 where there is none).
void residentMemory(double& now, double& peak) {
    now = peak = 0;
    std::ifstream status("/proc/self/status");
    std::string key;
    double kb = 0;
    while (status >> key) {
        if (key == "VmRSS:" && status >> kb) now = kb / 1024;
        if (key == "VmHWM:" && status >> kb) peak = kb / 1024;
    }
}

// The ladder first, to know its levels; then the first level `given.autoplay` names as the
// start scene. Returns -1 when it is running, else the exit status.
int openFirstLevel(const Options& given, std::vector<std::string>& levels) {
    Options probe = given;
    probe.scene = "0";
    if (int status = openGame(probe); status >= 0) return status;
    if (!chooseLevels(given.autoplay, levels)) {
        std::fprintf(stderr, "haulage: --autoplay: the ladder has no level '%s'\n",
                     given.autoplay.c_str());
        return 2;
    }
    Options o = given;
    o.scene = levels.front();
    o.index.reset();
    return openGame(o);
}

// The stars the success dialog gave, where the level rates its wins.
void printStars() {
    host::Scene* scene = host::scenes().current();
    host::Object* dialogHost = scene ? scene->findWithTag("MainCamera") : nullptr;
    const auto* report = dialogHost ? dialogHost->getComponent<LevelReport>() : nullptr;
    if (report && report->stars > 0)
        std::printf(", %d star%s", report->stars, report->stars == 1 ? "" : "s");
}

}  // namespace

int openAutoplayLevel(const Options& given) {
    std::vector<std::string> levels;
    return openFirstLevel(given, levels);
}

int runAutoplay(const Options& given) {
    printLog(given);
    host::input().setPlatform(given.platform);
    host::input().setScreenSize(given.screenWidth, given.screenHeight);
    if (int status = checkInputFiles(); status >= 0) return status;
    if (int status = openPrefs(given, false); status >= 0) return status;

    const Options& o = given;
    std::vector<std::string> levels;
    if (int status = openFirstLevel(o, levels); status >= 0) return status;

    host::Runtime runtime;
    autoplay::Fingers fingers;
    int lost = 0;
    Census firstRound;
    double firstRss = 0;
    bool leaks = false;
    const std::size_t plays = levels.size() * static_cast<std::size_t>(o.rounds);
    for (std::size_t play = 0; play < plays; ++play) {
        const std::string& level = levels[play % levels.size()];
        const std::uint64_t loaded = host::scenes().loads();
        autoplay::LevelPilot pilot(*host::scenes().current());
        autoplay::Outcome outcome = autoplay::Outcome::Playing;
        int frames = 0;
        while (outcome == autoplay::Outcome::Playing && frames < kLevelFrameLimit) {
            host::input().beginFrame();
            outcome = pilot.step(fingers, kPilotFrameTime);
            fingers.apply();
            runtime.frame(kPilotFrameTime);
            ++frames;
        }
        const bool won = outcome == autoplay::Outcome::Won;
        if (!won) ++lost;
        std::printf("autoplay: %s (scene %d): %s in %d frames (%.1f s), %d crash%s", level.c_str(),
                    host::scenes().currentIndex(),
                    won ? "won" : (outcome == autoplay::Outcome::Lost ? "lost" : "stuck"), frames,
                    frames * kPilotFrameTime, pilot.crashes(), pilot.crashes() == 1 ? "" : "es");
        if (won) printStars();
        if (!won) std::printf("; %s; %s", pilot.reason().c_str(), pilot.whereabouts().c_str());
        std::printf("\n");
        for (const std::string& p : pilot.problems()) std::printf("autoplay:   %s\n", p.c_str());
        std::fflush(stdout);
        if ((play + 1) % levels.size() == 0 && o.rounds > 1) {
            const std::size_t round = (play + 1) / levels.size();
            const Census now = census();
            double rss = 0, peak = 0;
            residentMemory(rss, peak);
            if (round == 1) firstRound = now, firstRss = rss;
            std::printf(
                "autoplay: round %zu: resident %.1f MB (%+.1f %% on round 1), peak %.1f MB; "
                "%zu objects, %zu routines in the scene, %zu sound sources alive\n",
                round, rss, firstRss > 0 ? (rss - firstRss) * 100 / firstRss : 0.0, peak,
                now.objects, now.routines, now.sources);
            if (!(now == firstRound)) leaks = true;
        }
        if (play + 1 == plays) break;

        // On to the next level: by the Next button after a win when the next level lies ahead,
        // else the way the level list loads a level.
        const std::string& nextLevel = levels[(play + 1) % levels.size()];
        const int nextIndex = host::scenes().ladder().indexOf(nextLevel);
        const bool byNext = won && nextIndex > host::scenes().currentIndex();
        if (byNext) {
            pilot.tapNext(fingers);
        } else {
            host::scenes().loadScene(nextLevel);
        }
        // A scene Next leads to before the next level (a shop) is played by the mission pilots
        // until it loads the scene after it.
        std::uint64_t before = loaded;
        while (true) {
            std::vector<std::unique_ptr<autoplay::MissionPilot>> between;
            if (before != loaded) between = autoplay::makePilots();
            int waited = 0;
            while (host::scenes().loads() == before && waited < kLoadFrameLimit) {
                host::input().beginFrame();
                for (const auto& p : between)
                    if (p->step(*host::scenes().current(), fingers, kPilotFrameTime)) break;
                fingers.apply();
                runtime.frame(kPilotFrameTime);
                ++waited;
            }
            if (host::scenes().loads() == before) {
                std::printf("autoplay: %s did not load after %s\n", nextLevel.c_str(),
                            level.c_str());
                return 1;
            }
            const int at = host::scenes().currentIndex();
            if (at == nextIndex || !byNext || at > nextIndex) break;
            std::printf("autoplay: passing %s (scene %d) on the way to %s\n",
                        host::scenes().ladder().at(at)->name.c_str(), at, nextLevel.c_str());
            before = host::scenes().loads();
        }
    }
    if (leaks)
        std::printf("autoplay: what is alive at the end of a round changed between rounds\n");
    return finishRun(o, ScriptPlayer{}) == 0 && lost == 0 && !leaks ? 0 : 1;
}

}  // namespace app
