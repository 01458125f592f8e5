// The browser's frame loop and the page's calls into the game.
#include "app/BrowserLoop.h"

#ifdef __EMSCRIPTEN__

#include <SDL.h>
#include <emscripten/emscripten.h>

#include <memory>
#include <utility>

namespace app {

namespace {

// The page's script (web/page.js) answers through Module.haulage.
struct BrowserRun {
    std::function<int()> frame;
    std::function<void(int)> done;
};

EM_JS(void, page_frame_shown, (), {
    const h = Module["haulage"];
    if (h&& h.firstFrameMs == = null) h.firstFrameMs = performance.now();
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

EM_JS(void, page_commit_saves, (), {
    const h = Module["haulage"];
    if (h && h.commitSaves) h.commitSaves();
});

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

#endif
