// What every run does around its frames, windowed or headless: the developer log on stdout,
// the random seed, the ladder and the start scene; and the script, played line by line at the
// start of each frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/Options.h"
#include "app/Script.h"
#include "app/ScriptActions.h"

namespace app {

class ScriptPlayer {
  public:
    // Reads and checks the script at `path` (empty: no script). Returns -1 when it is ready,
    // else the exit status, with the problems printed.
    int load(const std::string& path);

    bool empty() const { return script_.lines.empty(); }
    std::uint64_t lastFrame() const { return script_.lastFrame(); }
    // Applies the lines of `frame`; the input frame has already begun.
    void frame(std::uint64_t frame);
    // Says so when the run ended before the script did.
    void reportUnplayed() const;
    int failures() const { return actions_.failures(); }

  private:
    ParsedScript script_;
    ScriptActions actions_{""};
    std::size_t next_ = 0;
};

// Prints the developer log as "[frame N] text" unless --quiet.
void printLog(const Options& o);

// Opens the preferences: --prefs, else the user's data folder when `windowed`, else memory.
// A --prefs path that no store may use is a usage error (the exit status, with the line
// printed); the default one is reported in the log and the run keeps progress in memory.
// Returns -1 when the run goes on.
int openPrefs(const Options& o, bool windowed);

// Checks the files the run will read before it starts: $HAULAGE_SETTINGS, when set, must name
// a regular file of settings size. Returns -1, or the exit status with the line printed.
int checkInputFiles();

// Seeds the random numbers, reads the ladder and opens the start scene. The input platform,
// the screen size and the preferences are already in place, since the scene's first hooks read
// them. Returns -1 when the scene is running, else the exit status (problems printed).
int openGame(const Options& o);

// The file of the start scene the options name: a scene file's path, or the ladder's scene by
// name or index (then `ladderIndex` says which); empty when the loaded ladder has no such scene.
std::filesystem::path startSceneFile(const Options& o, int* ladderIndex = nullptr);

// The end of a run: --dump, the last preference write, the exit status of the checks.
int finishRun(const Options& o, const ScriptPlayer& script);

}  // namespace app
