// Start-up and close of a run, shared by the headless and the windowed front ends.
#include "app/RunSetup.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "host/core/InputFile.h"
#include "host/core/Log.h"
#include "host/core/Random.h"
#include "host/prefs/Prefs.h"
#include "host/scene/SceneDump.h"
#include "host/scene/SceneManager.h"
#include "services/ServiceSettings.h"

namespace app {

namespace {

// Turns the parsed options into a running scene and later into an exit status. The start-up
// functions share one convention: -1 means carry on, and any other value is the status to exit
// with, its message already on stderr. openGame loads a ladder into the shared scene manager, and
// startSceneFile then looks the scene up in that ladder, so the ladder must come first.
// ScriptPlayer keeps the parsed script and a cursor into it, which each frame call moves forward.
// finishRun closes the run and gives the script's failed checks a status of their own.
std::string defaultLadder() {
    return std::string(HAULAGE_SOURCE_DIR) + "/scenes/ladder.json";
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// At most nine digits count as an index, so the largest is 999999999, which fits an int and keeps
// std::stoi from throwing. A longer run of digits is looked up as a scene name instead.
bool isIndex(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos && s.size() < 10;
}

// Returns 2 even for an empty list, so a caller can print its own line first and still return
// this.
int printProblems(const std::vector<host::SceneProblem>& problems) {
    for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.text().c_str());
    return 2;
}

// Loads the start scene at once; returns an exit status, or -1 when it loaded.
int openStartScene(const Options& o) {
    // Needs a loaded ladder unless the scene is given as a .json path. An --index value wins over
    // the ladder's index; with a .json path and no such value the scene reports -1.
    auto& scenes = host::scenes();
    int ladderIndex = -1;
    const std::filesystem::path file = startSceneFile(o, &ladderIndex);
    if (file.empty()) {
        std::fprintf(stderr, "haulage: the ladder has no scene '%s'\n",
                     o.scene.empty() ? "0" : o.scene.c_str());
        return 2;
    }
    const int index = o.index.value_or(ladderIndex);
    host::SceneLoadResult r = scenes.openFile(file, index);
    if (!r.loaded) {
        // A load can fail without listing a problem, and this line keeps such a failure from
        // ending the run silently.
        if (r.problems.empty())
            std::fprintf(stderr, "haulage: cannot load scene file %s\n", file.string().c_str());
        return printProblems(r.problems);
    }
    return -1;
}

// Far beyond any script written by hand or recorded.
constexpr std::size_t kScriptLimit = 16u << 20;

}  // namespace

std::filesystem::path startSceneFile(const Options& o, int* ladderIndex) {
    // Set before the early returns, so the caller reads -1 both for a scene given by path and for
    // one that is not found.
    if (ladderIndex) *ladderIndex = -1;
    if (endsWith(o.scene, ".json")) return o.scene;
    const host::SceneLadder& ladder = host::scenes().ladder();
    // An empty name means entry 0, "12" means entry 12, and other text is searched by name. All
    // three go through the same lookup, where a null entry becomes an empty path.
    const int index = o.scene.empty()    ? 0
                      : isIndex(o.scene) ? std::stoi(o.scene)
                                         : ladder.indexOf(o.scene);
    const host::LadderEntry* entry = ladder.at(index);
    if (!entry) return {};
    if (ladderIndex) *ladderIndex = index;
    return entry->file;
}

int ScriptPlayer::load(const std::string& path) {
    if (path.empty()) return -1;
    std::string name = std::filesystem::path(path).filename().string();
    // The actions get the script's file name without its folder, the same name the parser puts in
    // its messages, so parse errors and failed checks read alike.
    actions_ = ScriptActions(name);
    const host::InputFile in = host::readInputFile(path, kScriptLimit);
    if (!in.ok()) {
        std::fprintf(stderr, "haulage: cannot read script %s: %s\n", path.c_str(),
                     in.error.c_str());
        return 2;
    }
    script_ = parseScript(in.text, name);
    // One bad line rejects the whole script, but every error is printed first, so they can be
    // mended in one go.
    if (!script_.errors.empty()) {
        for (const auto& e : script_.errors) std::fprintf(stderr, "%s\n", e.c_str());
        return 2;
    }
    return -1;
}

void ScriptPlayer::frame(std::uint64_t frame) {
    // Taps that are due to end are released before this frame's lines run. A tap on frame 10 ends
    // at the start of frame 11, ahead of any line written for 11.
    actions_.beginFrame(frame);
    // The lines are sorted by frame, so one cursor is enough. Comparing with <= also plays lines
    // whose frame number was passed over, where == would leave the cursor stuck on them.
    while (next_ < script_.lines.size() && script_.lines[next_].frame <= frame)
        actions_.apply(script_.lines[next_++]);
}

void ScriptPlayer::reportUnplayed() const {
    if (next_ < script_.lines.size())
        std::fprintf(stderr, "haulage: the run ended before %zu script line(s), from line %d on\n",
                     script_.lines.size() - next_, script_.lines[next_].lineNumber);
}

void printLog(const Options& o) {
    if (o.quiet) return;
    host::Log::instance().setSink([](std::uint64_t frame, const std::string& line) {
        std::printf("[frame %llu] %s\n", static_cast<unsigned long long>(frame), line.c_str());
    });
}

// useFile answers with a refusal text, empty when it accepts the path. Only a path the user gave
// stops the run.
int openPrefs(const Options& o, bool windowed) {
    if (!o.prefs.empty()) {
        if (std::string refusal = host::prefs().useFile(o.prefs); !refusal.empty()) {
            std::fprintf(stderr, "haulage: --prefs %s\n", refusal.c_str());
            return 2;
        }
        return -1;
    }
    if (!windowed) {
        host::prefs().useMemory();
        return -1;
    }
    const std::string file = host::Prefs::defaultPath();
    if (file.empty())
        host::hostLog("prefs", "no data folder (HOME unset): progress is kept in memory");
    else if (std::string refusal = host::prefs().useFile(file); !refusal.empty())
        host::hostLog("prefs", refusal + "; progress is kept in memory");
    return -1;
}

int checkInputFiles() {
    const char* settings = std::getenv("HAULAGE_SETTINGS");
    if (!settings || !*settings) return -1;
    // A missing or unreadable file is the settings reader's to report; the run goes on.
    const host::InputFile in = host::readInputFile(settings, ServiceSettings::kFileLimit);
    // Only a path that is no regular file, or a file above the size limit, ends the run here.
    if (in.status != host::InputFileStatus::notRegular &&
        in.status != host::InputFileStatus::tooLarge)
        return -1;
    std::fprintf(stderr, "haulage: HAULAGE_SETTINGS=%s: cannot be read: %s\n", settings,
                 in.error.c_str());
    return 2;
}

int openGame(const Options& o) {
    // Seeded before the scene opens, so random numbers drawn while it starts already follow from
    // the seed.
    host::random().seed(o.seed);
    auto& scenes = host::scenes();
    std::filesystem::path ladder = o.ladder.empty() ? defaultLadder() : o.ladder;
    if (!o.ladder.empty() && !endsWith(o.ladder, ".json")) {
        // A ladder by name: one of the mission ladders beside the game's own.
        if (auto problems = scenes.loadLadder(defaultLadder()); !problems.empty())
            return printProblems(problems);
        ladder = scenes.ladderNamed(o.ladder);
        if (ladder.empty() || !std::filesystem::exists(ladder)) {
            std::fprintf(stderr, "haulage: no ladder named '%s' beside %s\n", o.ladder.c_str(),
                         defaultLadder().c_str());
            return 2;
        }
    }
    if (auto problems = scenes.loadLadder(ladder); !problems.empty())
        return printProblems(problems);
    return openStartScene(o);
}

int finishRun(const Options& o, const ScriptPlayer& script) {
    script.reportUnplayed();
    auto& scenes = host::scenes();
    if (o.dump && scenes.current())
        std::printf("%s\n", host::dumpScene(*scenes.current()).dump(2).c_str());
    // The flush follows the dump and comes before the status is returned. Status 1 means that
    // script checks failed, while the start-up functions use 2.
    host::prefs().flush();
    std::fflush(stdout);
    return script.failures() > 0 ? 1 : 0;
}

}  // namespace app
