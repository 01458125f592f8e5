// The check a designer runs before committing: the same reading, checking and building a
// scene gets before it loads, over whole ladders.
#include "app/SceneCheck.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "host/scene/SceneBuilder.h"
#include "host/scene/SceneLadder.h"
#include "host/scene/SceneManager.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// Collects the ladder files to check, loads each one, and runs the scene checker over the scenes
// they list. Every problem goes through one printing step that also keeps the totals, and those
// totals decide the summary line and the exit status. The ladders are loaded into local objects,
// so the checking loop leaves the scene manager's own ladder alone; only the lookup of a ladder by
// name uses it.
fs::path gameLadder() {
    return fs::path(HAULAGE_SOURCE_DIR) / "scenes" / "ladder.json";
}

bool isLadderFile(const fs::path& p) {
    const std::string name = p.filename().string();
    // rfind with position 0 is a prefix test: "ladder_ice.json" passes, "my_ladder.json" and
    // "ladders.json" do not.
    return p.extension() == ".json" && (name == "ladder.json" || name.rfind("ladder_", 0) == 0);
}

// The game's own ladder first, then the mission ladders beside it by name.
std::vector<fs::path> ladderFiles(const std::string& given, std::string& error) {
    if (given.empty()) {
        std::vector<fs::path> out;
        std::error_code ec;
        // With an error code the iterator of an unreadable folder is simply empty instead of
        // throwing, and the empty list then becomes the error message below.
        for (const auto& e : fs::directory_iterator(gameLadder().parent_path(), ec))
            if (e.is_regular_file() && isLadderFile(e.path())) out.push_back(e.path());
        std::sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) {
            const bool ag = a.filename() == "ladder.json", bg = b.filename() == "ladder.json";
            // When just one of the two is ladder.json it goes first; otherwise names decide, which
            // keeps the order strict as std::sort requires.
            return ag != bg ? ag : a.filename() < b.filename();
        });
        if (out.empty()) error = "no ladder files in " + gameLadder().parent_path().string();
        return out;
    }
    // The length test needs at least one character before the ending, so a bare ".json" is treated
    // as a ladder name.
    if (given.size() > 5 && given.compare(given.size() - 5, 5, ".json") == 0) return {given};
    auto& scenes = host::scenes();
    scenes.loadLadder(gameLadder());
    const fs::path named = scenes.ladderNamed(given);
    if (named.empty() || !fs::exists(named)) {
        error = "no ladder named '" + given + "' beside " + gameLadder().string();
        return {};
    }
    return {named};
}

}  // namespace

// An empty list of ladders is reported on stderr with status 2, while problems and the summary go
// to stdout.
int runCheck(const Options& o) {
    std::string error;
    const std::vector<fs::path> ladders = ladderFiles(o.checkLadder, error);
    if (ladders.empty()) {
        std::fprintf(stderr, "haulage: --check: %s\n", error.c_str());
        return 2;
    }
    std::size_t problems = 0;
    // A set, since one file can have several problems: five problems in two files are summed up as
    // "5 problems in 2 files".
    std::set<std::string> filesWithProblems;
    // Two ladders of three and four scenes that share one menu give six entries here, and six is
    // the scene count printed.
    std::set<fs::path> checked;
    auto print = [&](const std::vector<host::SceneProblem>& list) {
        for (const host::SceneProblem& p : list) {
            std::printf("%s\n", p.text().c_str());
            filesWithProblems.insert(p.file);
        }
        problems += list.size();
    };
    for (const fs::path& file : ladders) {
        host::SceneLadder ladder;
        print(ladder.load(file));
        // A scene in two ladders (a shared menu) is checked once.
        for (const host::LadderEntry& e : ladder.entries())
            if (checked.insert(e.file).second)
                print(host::checkSceneFile(e.file, ladder.directory()));
    }
    const std::size_t n = ladders.size();
    std::printf("check: %zu scene%s in %zu ladder%s, ", checked.size(),
                checked.size() == 1 ? "" : "s", n, n == 1 ? "" : "s");
    if (problems == 0)
        std::printf("no problems\n");
    else
        std::printf("%zu problem%s in %zu file%s\n", problems, problems == 1 ? "" : "s",
                    filesWithProblems.size(), filesWithProblems.size() == 1 ? "" : "s");
    std::fflush(stdout);
    return problems == 0 ? 0 : 2;
}

}  // namespace app
