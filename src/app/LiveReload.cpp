// Watching and reloading the running scene.
#include "app/LiveReload.h"

#include "app/RunSetup.h"
#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/render/Camera.h"
#include "host/scene/JsonSource.h"
#include "host/scene/SceneManager.h"
#include "host/scene/SceneReader.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// The camera the player sees the scene through: the main camera, else the first enabled one.
host::Camera* viewCamera(const host::Scene& scene) {
    if (host::Camera* main = host::Camera::main(scene)) return main;
    auto all = host::Camera::allEnabled(scene);
    return all.empty() ? nullptr : all.front();
}

}  // namespace

void LiveReload::start(const Options& o) {
    loadsSeen_ = host::scenes().loads();
    follow(startSceneFile(o));
}

void LiveReload::follow(fs::path file) {
    file_ = std::move(file);
    problems_.clear();
    snapshot();
}

void LiveReload::snapshot() {
    watched_.clear();
    if (file_.empty()) return;
    host::scenefile::SceneDocument doc;
    host::ProblemList ignored;  // the load reports them; this only learns the file names
    host::scenefile::readScene(file_, file_.parent_path(), doc, ignored);
    std::vector<fs::path> paths{file_};
    for (const auto& f : doc.files)
        if (f->path != file_) paths.push_back(f->path);
    for (const fs::path& p : paths) {
        std::error_code ec;
        Watched w{p, fs::last_write_time(p, ec), 0};
        if (ec) w.time = {};
        w.size = fs::file_size(p, ec);
        if (ec) w.size = 0;
        watched_.push_back(std::move(w));
    }
}

bool LiveReload::changed() {
    auto& scenes = host::scenes();
    if (scenes.loads() != loadsSeen_) {
        // The game changed scenes (a level started, a menu opened): loads go to the ladder.
        loadsSeen_ = scenes.loads();
        const host::LadderEntry* e = scenes.ladder().at(scenes.currentIndex());
        follow(e ? e->file : fs::path());
        return false;
    }
    for (const Watched& w : watched_) {
        std::error_code ec;
        auto time = fs::last_write_time(w.path, ec);
        if (ec) time = {};
        auto size = fs::file_size(w.path, ec);
        if (ec) size = 0;
        if (time != w.time || size != w.size) return true;
    }
    return false;
}

bool LiveReload::reload() {
    auto& scenes = host::scenes();
    if (file_.empty() || !scenes.current()) return false;
    // The pose the player was looking from, for the new scene's main camera.
    bool posed = false;
    host::Vector3 position;
    host::Quaternion rotation;
    if (host::Camera* cam = viewCamera(*scenes.current())) {
        position = cam->transform().position();
        rotation = cam->transform().rotation();
        posed = true;
    }
    const std::string display = file_.filename().string();
    host::SceneLoadResult r = scenes.openFile(file_, scenes.currentIndex(), scenes.currentName());
    loadsSeen_ = scenes.loads();
    snapshot();  // a failed version is not tried again until it changes once more
    if (!r.loaded) {
        problems_ = {display + " was not reloaded: the running scene stays"};
        host::hostLog("reload", problems_.front());
        // The screen shows the first few; the log has them all.
        for (std::size_t i = 0; i < r.problems.size() && i < kShownProblems; ++i)
            problems_.push_back(r.problems[i].text());
        if (r.problems.size() > kShownProblems)
            problems_.push_back("... and " + std::to_string(r.problems.size() - kShownProblems) +
                                " more in the log");
        if (r.problems.empty()) problems_.push_back(display + ": cannot be read");
        return false;
    }
    problems_.clear();
    if (host::Camera* cam = posed ? viewCamera(*scenes.current()) : nullptr) {
        cam->transform().setPosition(position);
        cam->transform().setRotation(rotation);
    }
    host::hostLog("reload", display + " reloaded");
    return true;
}

}  // namespace app
