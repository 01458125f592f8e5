// The game's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/input/Input.h"

namespace app {

struct Options {
    bool headless = false;
    std::string ladder;        // empty: the game's own ladder
    std::string scene;         // NAME, INDEX or PATH.json; empty: index 0
    std::optional<int> index;  // the index the start scene reports
    std::optional<std::uint64_t> frames;
    std::string script;
    std::string prefs;  // empty: in memory (headless) or the user's data folder
    host::Platform platform = host::Platform::Desktop;
    bool platformGiven = false;  // windowed runs default to the desktop editor
    std::string screenshot;      // windowed: PNG of the last frame
    bool vsync = true;
    // Windowed: the share of the window's size the 3D world is drawn at; empty: the setting.
    std::optional<float> renderScale;
    int screenWidth = 1280, screenHeight = 720;
    std::uint64_t seed = 0;
    std::string autoplay;  // empty: off; "all", a level number or a scene name
    int rounds = 1;        // autoplay: times through the levels in one process
    bool quiet = false;
    bool dump = false;
    bool help = false;
    bool version = false;
    bool check = false;       // check the ladders' scenes and exit
    std::string checkLadder;  // empty: every ladder beside the game's
};

// Parses argv; on a usage error returns false with `error` set.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);

const char* usageText();

}  // namespace app
