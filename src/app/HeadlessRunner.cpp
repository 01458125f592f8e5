// Start-up of a headless run: options, ladder, start scene, script; then the frame loop.
#include "app/HeadlessRunner.h"

#include <algorithm>
#include <cstdio>

#include "app/RunSetup.h"
#include "host/engine/Runtime.h"
#include "host/input/Input.h"
#include "host/platform/Platform.h"
#include "host/prefs/Prefs.h"
#include "host/scene/SceneManager.h"

namespace app {

namespace {

// Prepares input, preferences, script and game in that order, then steps the runtime with a
// constant frame time, so game time does not depend on how fast the machine is. A set-up step that
// returns zero or more ends the run with that status; a negative value means carry on.
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr std::uint64_t kDefaultFrames = 600;

}  // namespace

int runHeadless(const Options& o) {
    printLog(o);
    host::input().setPlatform(o.platform);
    host::input().setScreenSize(o.screenWidth, o.screenHeight);
    if (int status = checkInputFiles(); status >= 0) return status;
    if (int status = openPrefs(o, false); status >= 0) return status;

    ScriptPlayer script;
    if (int status = script.load(o.script); status >= 0) return status;
    if (int status = openGame(o); status >= 0) return status;

    // A script whose last line is on frame 0 still gets one frame. An explicit frame count wins
    // over both defaults, even 0.
    const std::uint64_t frames = o.frames.value_or(
        o.script.empty() ? kDefaultFrames : std::max<std::uint64_t>(1, script.lastFrame()));
    host::Runtime runtime;
    for (std::uint64_t frame = 1; frame <= frames; ++frame) {
        host::input().beginFrame();
        // Runs after beginFrame and before the game's step, so what the script feeds in belongs to
        // this same frame.
        script.frame(frame);
        runtime.frame(kFrameTime);
        std::fflush(stdout);
        if (host::scenes().quitRequested() || host::platform().quitRequested()) break;
    }
    return finishRun(o, script);
}

}  // namespace app
