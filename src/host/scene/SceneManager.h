// Scene loading as the game sees it: the ladder, the current scene with its build index and
// name, loads by index or name that take effect at the end of the frame, background loads
// with a progress value, running a scene file from outside the ladder, and quitting.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/Scene.h"
#include "host/scene/SceneLadder.h"
#include "host/scene/SceneProblem.h"
#include "host/scene/SceneSource.h"

namespace host {

class SceneBuilder;

// A background load as its starter sees it.
class SceneLoadHandle {
  public:
    SceneLoadHandle() = default;
    bool valid() const { return state_ != nullptr; }
    // 0 to 1 in fixed steps, the same on every run; 1 once the new scene has replaced the old.
    float progress() const { return state_ ? state_->progress : 0.0f; }
    // The scene has replaced the old one, or the load was given up (failed()).
    bool isDone() const { return state_ && state_->done; }
    bool failed() const { return state_ && state_->failed; }
    std::vector<SceneProblem> problems() const { return state_ ? state_->problems : none(); }

  private:
    friend class SceneManager;
    struct State {
        float progress = 0;
        bool done = false;
        bool failed = false;
        std::vector<SceneProblem> problems;
    };
    static std::vector<SceneProblem> none() { return {}; }
    std::shared_ptr<State> state_;
};

struct SceneLoadResult {
    bool loaded = false;                 // a new scene replaced the old one
    std::vector<SceneProblem> problems;  // of a load that failed (the old scene stays)
};

// How a background load spreads over frames.
struct AsyncPacing {
    int stepsPerFrame = 200;  // objects created, or objects filled in, per frame
    int minFrames = 10;       // frames a background load takes at least
};

class SceneManager {
  public:
    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Reads the ladder; on any problem the previous ladder stays.
    std::vector<SceneProblem> loadLadder(const std::filesystem::path& path);
    // The ladder file named `name` beside the loaded ladder: "ladder_NAME.json" in its folder,
    // or the folder's own "ladder.json" for "game". A name is lower-case letters, digits, '-'
    // and '_' only, so scene data cannot point the game at another folder; empty otherwise.
    std::filesystem::path ladderNamed(std::string_view name) const;
    // Loads the ladder named `name` (see ladderNamed) and then its scene 0, at the end of the
    // frame; when the ladder cannot be read the running ladder and scene stay. False then.
    bool switchLadder(std::string_view name);
    const SceneLadder& ladder() const { return ladder_; }
    // "game" for the game's own ladder.json, NAME for a ladder_NAME.json beside it, else the
    // ladder file's name without its extension.
    const std::string& ladderName() const { return ladderName_; }

    // The running scene (null before the first load). During the old scene's OnDisable and
    // OnDestroy at a scene change it is still the old scene, with its index and name.
    Scene* current() const { return current_ ? current_.get() : retiring_; }
    int currentIndex() const { return currentIndex_; }  // -1 before the first load
    const std::string& currentName() const { return currentName_; }
    // Scenes loaded so far: changes at every load, a reload of the same scene included.
    std::uint64_t loads() const { return loads_; }

    // Requests a scene of the ladder; it loads at the end of this frame (applyPendingLoad).
    // A later request in the same frame replaces an earlier one. An index out of range or an
    // unknown name is logged and returns false; nothing loads.
    bool loadScene(int index);
    bool loadScene(const std::string& name);
    // Loads in the background, a share of the work at each frame end; the scene replaces the
    // running one at the frame end where it is done.
    SceneLoadHandle loadSceneAsync(const std::string& name);
    SceneLoadHandle loadSceneAsync(int index);
    // Loads a scene file from outside the ladder at once (call it between frames, e.g. at
    // start-up); it reports `reportedIndex` as its build index and its file stem as its
    // name (or `sceneName`, when given: a reload keeps the name the ladder gave). Loads by
    // index still go to the ladder.
    SceneLoadResult openFile(const std::filesystem::path& path, int reportedIndex = -1,
                             const std::string& sceneName = {});

    bool hasPendingLoad() const { return pending_.has_value(); }
    // Last in the frame: applies the requested load, then advances the background loads.
    // A load that fails leaves the running scene; its problems are logged and returned.
    SceneLoadResult applyPendingLoad();

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    void setAsyncPacing(AsyncPacing pacing) { pacing_ = pacing; }
    const AsyncPacing& asyncPacing() const { return pacing_; }

    // Back to a fresh process: no scene, no ladder, no requests.
    void reset();

  private:
    struct Request {
        SceneSource source;
        int index = -1;
    };
    struct AsyncJob {
        AsyncJob();
        ~AsyncJob();
        AsyncJob(AsyncJob&&) noexcept;
        AsyncJob& operator=(AsyncJob&&) noexcept;
        SceneLoadHandle handle;
        std::unique_ptr<SceneBuilder> builder;
        int index = -1;
        int framesTotal = 0, framesDone = 0;
    };

    std::optional<Request> requestFor(int index, const char* how);
    SceneLoadHandle startAsync(std::optional<Request> request);
    SceneLoadResult loadNow(const SceneSource& source, int index);
    bool stepJob(AsyncJob& job, SceneLoadResult& result);
    void activate(std::unique_ptr<Scene> scene, int index, std::string name);
    void report(const SceneBuilder& builder);
    void destroyCurrent();

    SceneLadder ladder_;
    std::unique_ptr<Scene> current_;
    Scene* retiring_ = nullptr;
    int currentIndex_ = -1;
    std::uint64_t loads_ = 0;
    std::string ladderName_;
    std::string currentName_;
    std::optional<Request> pending_;
    std::vector<AsyncJob> jobs_;
    AsyncPacing pacing_;
    bool quitRequested_ = false;
    bool changing_ = false;  // inside a scene change (old scene's and new scene's hooks)
};

SceneManager& scenes();

}  // namespace host
