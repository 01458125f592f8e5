// Scene changes: the old scene goes (its behaviours see OnDisable and OnDestroy), the clocks
// and the per-scene log restart, then the new scene, fully built and checked, comes to life.
#include "host/scene/SceneManager.h"

#include <algorithm>

#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/core/Time.h"
#include "host/scene/JsonSource.h"
#include "host/scene/SceneBuilder.h"

namespace host {

// Owns the running scene and brings each new one in through a SceneBuilder and then activate().
// Requests from loadScene() wait in pending_ and background loads in jobs_; applyPendingLoad()
// serves both, while openFile() loads at once. changing_ is up while hooks of the outgoing or
// incoming scene may run, and both of those entry points decline to load then.
SceneManager& scenes() {
    // Never destroyed: a scene torn down at exit would call hooks into finished singletons.
    static SceneManager* manager = new SceneManager();
    return *manager;
}

HOST_PROCESS_STATE(scenes().reset());

// Defined here because the header only declares SceneBuilder, and destroying a unique_ptr to it
// needs the full type.
SceneManager::SceneManager() = default;
SceneManager::~SceneManager() = default;
SceneManager::AsyncJob::AsyncJob() = default;
SceneManager::AsyncJob::~AsyncJob() = default;
SceneManager::AsyncJob::AsyncJob(AsyncJob&&) noexcept = default;
SceneManager::AsyncJob& SceneManager::AsyncJob::operator=(AsyncJob&&) noexcept = default;

namespace {

std::string nameOfLadder(const std::filesystem::path& file) {
    const std::string stem = file.stem().string();
    if (stem == "ladder") return "game";
    // 7 is the length of "ladder_", so "ladder_bonus.json" gives "bonus", the name ladderNamed()
    // turns back into that file.
    if (stem.rfind("ladder_", 0) == 0) return stem.substr(7);
    return stem;
}

}  // namespace

std::vector<SceneProblem> SceneManager::loadLadder(const std::filesystem::path& path) {
    auto problems = ladder_.load(path);
    ladderName_ = nameOfLadder(path);
    for (const SceneProblem& p : problems) hostLog("scene", p.text());
    return problems;
}

std::filesystem::path SceneManager::ladderNamed(std::string_view name) const {
    // Checked before any path is built. The empty path returned here is what switchLadder() takes
    // as a refusal.
    if (name.empty() || name.size() > 40 ||
        name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-_") != std::string_view::npos)
        return {};
    const std::filesystem::path dir = ladder_.directory();
    if (name == "game") return dir / "ladder.json";
    return dir / ("ladder_" + std::string(name) + ".json");
}

bool SceneManager::switchLadder(std::string_view name) {
    const std::filesystem::path file = ladderNamed(name);
    if (file.empty()) {
        hostLog("scene", "no ladder is named '" + std::string(name) +
                             "' (lower-case letters, digits, '-' and '_')");
        return false;
    }
    // Read into a separate ladder, so a bad file leaves ladder_ and ladderName_ untouched.
    SceneLadder next;
    auto problems = next.load(file);
    for (const SceneProblem& p : problems) hostLog("scene", p.text());
    if (!problems.empty()) return false;
    ladder_ = std::move(next);
    ladderName_ = nameOfLadder(file);
    // The ladder has changed by now, but the running scene stays until the next
    // applyPendingLoad().
    return loadScene(0);
}

std::optional<SceneManager::Request> SceneManager::requestFor(int index, const char* how) {
    const LadderEntry* e = ladder_.at(index);
    if (!e) {
        // An empty ladder gets its own wording, since the range would read "0 to -1".
        std::string why = ladder_.count() == 0
                              ? "the ladder is empty"
                              : "the ladder has scenes 0 to " + std::to_string(ladder_.count() - 1);
        hostLog("scene", std::string("cannot ") + how + " scene index " + std::to_string(index) +
                             ": " + why);
        return std::nullopt;
    }
    // The index goes in twice: the source's copy becomes the scene's build index, the request's
    // copy is what activate() records.
    return Request{{e->file, ladder_.directory(), e->name, index, std::nullopt}, index};
}

bool SceneManager::loadScene(int index) {
    auto r = requestFor(index, "load");
    // A refused request leaves an earlier pending one in place.
    if (!r) return false;
    pending_ = std::move(r);
    return true;
}

bool SceneManager::loadScene(const std::string& name) {
    int index = ladder_.indexOf(name);
    if (index < 0) {
        hostLog("scene", "cannot load scene '" + name + "': no scene of that name in the ladder");
        return false;
    }
    return loadScene(index);
}

SceneLoadHandle SceneManager::loadSceneAsync(const std::string& name) {
    int index = ladder_.indexOf(name);
    if (index < 0) {
        hostLog("scene", "cannot load scene '" + name + "': no scene of that name in the ladder");
        return startAsync(std::nullopt);
    }
    return startAsync(requestFor(index, "load"));
}

SceneLoadHandle SceneManager::loadSceneAsync(int index) {
    return startAsync(requestFor(index, "load"));
}

SceneLoadHandle SceneManager::startAsync(std::optional<Request> request) {
    SceneLoadHandle h;
    h.state_ = std::make_shared<SceneLoadHandle::State>();
    if (!request) {
        // The caller still gets a valid handle, already done and failed. Its problem list is
        // empty; the reason is in the log.
        h.state_->done = h.state_->failed = true;
        return h;
    }
    AsyncJob job;
    // Both handles share one State, so the caller sees what stepJob() writes, even after the job
    // is gone.
    job.handle = h;
    job.builder = std::make_unique<SceneBuilder>(std::move(request->source));
    job.index = request->index;
    jobs_.push_back(std::move(job));
    return h;
}

SceneLoadResult SceneManager::openFile(const std::filesystem::path& path, int reportedIndex,
                                       const std::string& sceneName) {
    if (changing_) {  // a hook of the scene being replaced or woken: it would pull the floor
        hostLog("scene", "cannot open " + path.filename().string() +
                             " while a scene is changing; use loadScene");
        return {};
    }
    SceneSource source{path, path.parent_path(),
                       sceneName.empty() ? path.stem().string() : sceneName, reportedIndex,
                       std::nullopt};
    return loadNow(source, reportedIndex);
}

SceneLoadResult SceneManager::loadNow(const SceneSource& source, int index) {
    SceneBuilder builder(source);
    // The new scene is built in full beside the running one, which is not touched unless the build
    // is ok.
    builder.runAll();
    if (!builder.ok()) {
        report(builder);
        return {false, builder.problems()};
    }
    activate(builder.takeScene(), index, source.sceneName);
    return {true, {}};
}

SceneLoadResult SceneManager::applyPendingLoad() {
    SceneLoadResult result;
    if (changing_) return result;
    // The requested scene goes first, so a background load that completes in the same call
    // replaces it.
    if (pending_) {
        Request r = std::move(*pending_);
        pending_.reset();  // requests made while it loads wait for the next frame end
        result = loadNow(r.source, r.index);
    }
    std::vector<AsyncJob> running;
    // Taken out of jobs_ before stepping, because a hook run by activate() may start another
    // background load, and growing the vector during the loop would invalidate the job in hand.
    running.swap(jobs_);
    std::vector<AsyncJob> still;
    for (AsyncJob& job : running)
        if (!stepJob(job, result)) still.push_back(std::move(job));
    for (AsyncJob& job : jobs_) still.push_back(std::move(job));  // started meanwhile
    jobs_ = std::move(still);
    return result;
}

// One frame's share of a background load; true when the load is over.
bool SceneManager::stepJob(AsyncJob& job, SceneLoadResult& result) {
    SceneBuilder& b = *job.builder;
    if (!b.prepared()) {
        b.prepare();
        const std::size_t perFrame = static_cast<std::size_t>(std::max(1, pacing_.stepsPerFrame));
        const int byWork = static_cast<int>((b.remainingSteps() + perFrame - 1) / perFrame);
        // The first frame goes to prepare(), the rest to the steps. At the default pacing, 1000
        // objects make 2000 steps, so 10 frames of work and 1 + max(9, 10) = 11 in all; 300
        // objects need 3 and get 1 + max(9, 3) = 10.
        job.framesTotal = 1 + std::max(pacing_.minFrames - 1, byWork);
        job.framesDone = 1;
    } else {
        const std::size_t framesLeft = static_cast<std::size_t>(job.framesTotal - job.framesDone);
        // Rounded up over the frames left, so the last frame takes all that remains: 600 steps
        // over 9 frames start with 67. An unfinished job has at least one frame left, so the
        // divisor is not zero.
        b.run((b.remainingSteps() + framesLeft - 1) / framesLeft);
        ++job.framesDone;
    }
    auto& state = *job.handle.state_;
    if (job.framesDone < job.framesTotal) {
        state.progress = static_cast<float>(job.framesDone) / static_cast<float>(job.framesTotal);
        return false;
    }
    // Problems found in prepare() also wait until here, so a failing load takes its full number of
    // frames.
    if (!b.ok()) {  // progress stays short of 1: the scene never arrived
        report(b);
        state.problems = b.problems();
        state.done = state.failed = true;
        result.problems.insert(result.problems.end(), state.problems.begin(), state.problems.end());
        return true;
    }
    state.progress = 1;
    // Set before activate(), so hooks that run during the change already see the load as done.
    state.done = true;
    activate(b.takeScene(), job.index, b.source().sceneName);
    result.loaded = true;
    return true;
}

void SceneManager::destroyCurrent() {
    std::unique_ptr<Scene> old = std::move(current_);
    // current_ is empty once moved from, so current() falls back on this pointer while the old
    // scene's hooks run. With no old scene it is null and nothing happens.
    retiring_ = old.get();
    old.reset();
    retiring_ = nullptr;
}

void SceneManager::activate(std::unique_ptr<Scene> scene, int index, std::string name) {
    changing_ = true;
    // Comes before the clocks, log, index and name change, so the old scene's last hooks still see
    // their own values.
    destroyCurrent();
    time().sceneLoaded();
    Log::instance().sceneStarted();
    current_ = std::move(scene);
    currentIndex_ = index;
    ++loads_;
    currentName_ = std::move(name);
    // Comes after current_, index, name and load count are set, because the hooks it wakes may ask
    // for them.
    current_->finishBuild();
    changing_ = false;
}

// Only logs; callers hand the problems on in their own results.
void SceneManager::report(const SceneBuilder& builder) {
    const std::vector<SceneProblem> problems = builder.problems();
    for (const SceneProblem& p : problems) hostLog("scene", p.text());
    const std::size_t n = problems.size();
    hostLog("scene", displayName(builder.source().file, builder.source().displayRoot) +
                         ": not loaded (" + std::to_string(n) +
                         (n == 1 ? " problem" : " problems") + "); the running scene stays");
}

void SceneManager::reset() {
    pending_.reset();
    // Handles already given out keep the last state they had.
    jobs_.clear();
    // Makes openFile() refuse calls from the hooks of the scene being destroyed.
    changing_ = true;
    destroyCurrent();
    changing_ = false;
    currentIndex_ = -1;
    currentName_.clear();
    ladder_.clear();
    ladderName_.clear();
    pacing_ = AsyncPacing{};
    quitRequested_ = false;
}

}  // namespace host
