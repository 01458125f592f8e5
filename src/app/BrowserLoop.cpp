// The browser's frame loop and the page's calls into the game.
#include "app/BrowserLoop.h"

#ifdef __EMSCRIPTEN__

#include <SDL.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "host/prefs/Prefs.h"
#include "host/scene/SceneDump.h"
#include "host/scene/SceneManager.h"

namespace app {

namespace {

// The page's script (web/page.js) answers through Module.haulage.
struct BrowserRun {
    std::function<int()> frame;
    std::function<void(int)> done;
};

// clang-format off
EM_JS(void, page_frame_shown, (), {
    const h = Module["haulage"];
    if (!h) return;
    if (h.firstFrameMs == null) h.firstFrameMs = performance.now();
    h.frames++;
});

void browserFrame(void* arg) {
    auto* run = static_cast<BrowserRun*>(arg);
    const int status = run->frame();
    page_frame_shown();
    if (status < 0) return;
    emscripten_cancel_main_loop();
    std::unique_ptr<BrowserRun> owned(run);
    owned->done(status);
    std::fflush(stdout);
    emscripten_force_exit(status);
}

EM_JS(double, page_device_pixel_ratio, (), {
    return window.devicePixelRatio || 1;
});

EM_JS(void, page_commit_saves, (), {
    const h = Module["haulage"];
    if (h && h.commitSaves) h.commitSaves();
});
// clang-format on

void pushKey(SDL_EventType type) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = SDLK_AC_BACK;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&e);
}

}  // namespace

void runInBrowser(std::function<int()> frame, std::function<void(int)> done) {
    auto* run = new BrowserRun{std::move(frame), std::move(done)};
    // 0: at the display's refresh (requestAnimationFrame); true: main() ends here for good.
    emscripten_set_main_loop_arg(browserFrame, run, 0, true);
}

float browserRenderScale() {
    const double ratio = page_device_pixel_ratio();
    if (!(ratio > 1.5)) return 1;
    return std::max(0.5f, float(1.5 / ratio));
}

void commitSaves() {
    page_commit_saves();
}

}  // namespace app

// The page calls this when the player goes back in the browser's history while the game runs:
// the phone's back key, pressed and let go.
extern "C" EMSCRIPTEN_KEEPALIVE void haulage_back_pressed() {
    app::pushKey(SDL_KEYDOWN);
    app::pushKey(SDL_KEYUP);
}

// What the page's tests read of the running game, and the one thing they write: the scene index
// (-1 before the first load), the scene as --dump prints it, a preference (INT_MIN when unset),
// and a preference written as the game writes one (saved at the end of the next frame).
extern "C" {

EMSCRIPTEN_KEEPALIVE int haulage_scene_index() {
    return host::scenes().currentIndex();
}

EMSCRIPTEN_KEEPALIVE const char* haulage_scene_dump() {
    static std::string text;
    const host::Scene* scene = host::scenes().current();
    text = scene ? host::dumpScene(*scene).dump() : std::string("null");
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE int haulage_pref(const char* key) {
    return host::prefs().hasKey(key) ? host::prefs().getInt(key) : INT_MIN;
}

EMSCRIPTEN_KEEPALIVE void haulage_set_pref(const char* key, int value) {
    host::prefs().setInt(key, value);
}

}  // extern "C"

#endif
