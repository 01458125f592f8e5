// Live reload for the windowed game: the running scene's files (the scene file and the
// template files it reads) are watched by modification time, and a change (or F5) reloads the
// scene in place, the camera kept where it was. A scene that fails its check leaves the old
// one running; its problems are logged and kept for the window to show.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Options.h"

namespace app {

class LiveReload {
  public:
    static constexpr std::size_t kShownProblems = 8;

    // Starts watching the start scene the options named, once it is running.
    void start(const Options& o);

    // Call between frames. Notices a scene change made by the game (it then watches the new
    // scene's files) and reports whether a watched file changed since it was last looked at.
    bool changed();
    // Reloads the running scene from its file now. False when the new version fails its check
    // (the old scene stays and problems() says why) or there is no file to reload.
    bool reload();

    // The problems of the last failed reload, until a reload or a scene change succeeds.
    const std::vector<std::string>& problems() const { return problems_; }
    const std::filesystem::path& file() const { return file_; }

  private:
    struct Watched {
        std::filesystem::path path;
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
    };
    void follow(std::filesystem::path file);
    void snapshot();  // reads which files the scene uses and notes their times

    std::filesystem::path file_;
    std::vector<Watched> watched_;
    std::uint64_t loadsSeen_ = 0;  // the scene manager's load count when last looked at
    std::vector<std::string> problems_;
};

}  // namespace app
