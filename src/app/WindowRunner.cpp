// The windowed frame loop: SDL events into the input snapshot, the game frame, sound, drawing,
// screenshots; the pause when the window goes to the background; a clean close.
#include "app/WindowRunner.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>

#include "app/BrowserLoop.h"
#include "app/FreeCamera.h"
#include "app/LiveReload.h"
#include "app/RunSetup.h"
#include "app/Screenshot.h"
#include "app/Window.h"
#include "app/WindowFocus.h"
#include "app/WindowInput.h"
#include "app/autoplay/Autoplay.h"
#include "app/autoplay/Fingers.h"
#include "app/autoplay/LevelPilot.h"
#include "common/PrefKeys.h"
#include "host/audio/SdlMixer.h"
#include "host/core/Log.h"
#include "host/engine/Runtime.h"
#include "host/input/Input.h"
#include "host/platform/DesktopPlatform.h"
#include "host/platform/WebPlatform.h"
#include "host/prefs/Prefs.h"
#include "host/render/gl/GlRenderer.h"
#include "host/scene/SceneManager.h"

namespace app {

namespace {

// When the process started, as near as a program can tell: its static initialisation.
const auto processStart = std::chrono::steady_clock::now();

constexpr float kFixedStep = 1.0f / 60.0f;
// A longer frame (a stall, a drag of the window) counts as this much game time.
constexpr float kMaxFrameTime = 0.1f;
// Without vsync an interactive window still waits for this between frames.
constexpr double kMinFrameSeconds = 1.0 / 120.0;
// Live reload looks at the scene's files this often: every so many milliseconds, or on fixed
// steps every so many frames, so that a scripted run reloads at the same frame each time.
constexpr std::uint32_t kReloadPollMs = 250;
constexpr std::uint64_t kReloadPollFrames = 15;

bool isPhone(host::Platform p) {
    return p == host::Platform::Android || p == host::Platform::IPhone;
}

bool savePng(host::GlRenderer& renderer, const std::string& path, std::string& error) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!renderer.readPixels(rgba, w, h)) {
        error = "cannot read the window's pixels";
        return false;
    }
    return writeScreenshot(path, rgba.data(), w, h, error);
}

std::string screenshotName(std::uint64_t frame) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    return std::string("haulage-") + stamp + "-" + std::to_string(frame) + ".png";
}

// The flag's, else the player's setting, else the platform's default.
float renderScale(const Options& o) {
    if (o.renderScale) return *o.renderScale;
    const int percent = host::prefs().getInt(PrefKeys::renderScalePercent, 0);
    if (percent >= int(host::kMinRenderScale * 100) && percent <= 100) return float(percent) / 100;
#ifdef __EMSCRIPTEN__
    return browserRenderScale();
#else
    return 1;
#endif
}

class WindowLoop {
  public:
    WindowLoop(const Options& o, Window& window, host::GlRenderer& renderer)
        : o_(o), window_(window), renderer_(renderer), input_(host::input()) {}

    // Returns -1 when the game is running, else the exit status.
    int start();
    // One frame; returns -1 while the game goes on, else the exit status (the window closed,
    // the game quit, --frames reached).
    int step();
    // Runs frames until step() ends the run; returns the exit status.
    int run();

    // Called after a frame that wrote the preferences file.
    std::function<void()> onSaved;
    // The browser calls step() once a display refresh and waits for the display itself.
    bool browserLoop = false;

  private:
    bool pollEvents();  // false: the player closed the window
    void refreshSizes();
    float frameTime();
    int present();
    int finish();
    void reloadIfChanged();  // live reload, between frames
    void stepPilot(float dt);

    const Options& o_;
    Window& window_;
    host::GlRenderer& renderer_;
    WindowInput input_;
    host::SdlMixer audio_;
    ScriptPlayer script_;
    host::Runtime runtime_;
    std::uint64_t frame_ = 0;
    std::uint64_t lastFrame_ = 0;  // 0: until closed
    bool fixedStep_ = false;
    BackgroundWatch background_;
    bool pauseNow_ = false;
    bool screenshotNow_ = false;
    std::uint64_t lastTick_ = 0;
    FreeCamera freeCamera_;
    LiveReload liveReload_;
    bool reloadNow_ = false;  // F5
    std::uint32_t lastReloadPoll_ = 0;
    // --autoplay LEVEL in a window (screenshots of a level in play): the autopilot's touches.
    std::unique_ptr<autoplay::LevelPilot> pilot_;
    autoplay::Fingers fingers_;
    std::uint64_t pilotScene_ = 0;  // the scene manager's load count for the pilot's level
    std::uint64_t savedWrites_ = 0;
};

int WindowLoop::start() {
#ifdef __EMSCRIPTEN__
    // The browser build is the phone version: touch mode unless told otherwise.
    host::setPlatformServices(std::make_unique<host::WebPlatform>());
    const host::Platform platform = o_.platformGiven ? o_.platform : host::Platform::Android;
#else
    host::setPlatformServices(std::make_unique<host::DesktopPlatform>());
    // The autopilot plays on the platform it plays on headless.
    const host::Platform platform =
        o_.platformGiven || !o_.autoplay.empty() ? o_.platform : host::Platform::Editor;
#endif
    host::input().setPlatform(platform);
    input_.setTouchMode(platform != host::Platform::Editor);
    input_.setKeyboardAxis(!isPhone(platform));
    refreshSizes();

    if (int status = checkInputFiles(); status >= 0) return status;
    if (int status = openPrefs(o_, true); status >= 0) return status;
    renderer_.setRenderScale(renderScale(o_));

    if (int status = script_.load(o_.script); status >= 0) return status;
    if (o_.autoplay.empty()) {
        if (int status = openGame(o_); status >= 0) return status;
        liveReload_.start(o_);
    } else {
        if (int status = openAutoplayLevel(o_); status >= 0) return status;
        pilot_ = std::make_unique<autoplay::LevelPilot>(*host::scenes().current());
        pilotScene_ = host::scenes().loads();
    }

    // A script's frame numbers and a screenshot's frame mean the same game time as headless.
    fixedStep_ = !o_.script.empty() || !o_.screenshot.empty() || pilot_;
    host::Log::instance().setKeepLines(!o_.script.empty());
    if (o_.frames)
        lastFrame_ = std::max<std::uint64_t>(1, *o_.frames);
    else if (!script_.empty())
        lastFrame_ = std::max<std::uint64_t>(1, script_.lastFrame());
    else if (!o_.screenshot.empty())
        lastFrame_ = 600;
    lastTick_ = SDL_GetPerformanceCounter();
    return -1;
}

void WindowLoop::refreshSizes() {
    int pw = 0, ph = 0;
    window_.drawableSize(pw, ph);
    input_.setSizes(window_.width(), window_.height(), pw, ph);
    host::input().setScreenSize(std::max(1, pw), std::max(1, ph));
}

bool WindowLoop::pollEvents() {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        if (background_.wentToBackground(e)) {
            pauseNow_ = true;
            input_.releaseAll();
        }
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) refreshSizes();
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat && e.key.keysym.sym == SDLK_F11) window_.toggleFullscreen();
                if (!e.key.repeat && e.key.keysym.sym == SDLK_F12) screenshotNow_ = true;
                if (!e.key.repeat && e.key.keysym.sym == SDLK_F5) reloadNow_ = true;
                if (!e.key.repeat && e.key.keysym.sym == SDLK_F2) {
                    freeCamera_.toggle(runtime_.scene());
                    input_.releaseAll();
                }
                if (!freeCamera_.handle(e)) input_.handle(e);
                break;
            default:
                if (!freeCamera_.handle(e)) input_.handle(e);
                break;
        }
    }
    return open;
}

float WindowLoop::frameTime() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    double seconds =
        static_cast<double>(now - lastTick_) / static_cast<double>(SDL_GetPerformanceFrequency());
    if (!fixedStep_ && !browserLoop && !window_.vsync() && o_.vsync && seconds < kMinFrameSeconds) {
        SDL_Delay(static_cast<std::uint32_t>((kMinFrameSeconds - seconds) * 1000.0));
        return frameTime();
    }
    lastTick_ = now;
    if (fixedStep_) return kFixedStep;
    return static_cast<float>(std::min<double>(seconds, kMaxFrameTime));
}

// Draws the frame, saves what was asked for, shows it. Returns -1, or the exit status when a
// screenshot could not be saved.
int WindowLoop::present() {
    int w = 0, h = 0;
    window_.drawableSize(w, h);
    renderer_.frameBuilder().setViewOverride(freeCamera_.view());
    renderer_.frameBuilder().setOverlay(liveReload_.problems());
    renderer_.drawFrame(runtime_.scene(), w, h);
    std::string error;
    if (screenshotNow_) {
        screenshotNow_ = false;
        const std::string name = screenshotName(frame_);
        if (savePng(renderer_, name, error))
            host::hostLog("window", "screenshot saved to " + name);
        else
            host::hostLog("window", "screenshot failed: " + error);
    }
    if (!o_.screenshot.empty() && frame_ == lastFrame_) {
        if (!savePng(renderer_, o_.screenshot, error)) {
            std::fprintf(stderr, "haulage: cannot save the screenshot %s: %s\n",
                         o_.screenshot.c_str(), error.c_str());
            return 2;
        }
        host::hostLog("window", "screenshot saved to " + o_.screenshot);
    }
    window_.swap();
    // Without vsync the GPU sets no pace: keep it at most one frame behind.
    if (!window_.vsync()) renderer_.throttle();
    // For start-up measurements: HAULAGE_STARTUP_REPORT=1 says when the first frame was shown.
    if (frame_ == 1 && std::getenv("HAULAGE_STARTUP_REPORT")) {
        const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                  processStart)
                            .count();
        std::fprintf(stderr, "haulage: first frame shown %.1f ms after start\n", ms);
    }
    return -1;
}

void WindowLoop::reloadIfChanged() {
    bool poll = reloadNow_;
    if (fixedStep_) {
        poll = poll || frame_ % kReloadPollFrames == 0;
    } else if (SDL_GetTicks() - lastReloadPoll_ >= kReloadPollMs) {
        lastReloadPoll_ = SDL_GetTicks();
        poll = true;
    }
    if (!poll) return;
    if (liveReload_.changed() || reloadNow_) liveReload_.reload();
    reloadNow_ = false;
}

// The autopilot plays its level to the result dialog and then lets go; it never outlives the
// level's scene.
void WindowLoop::stepPilot(float dt) {
    autoplay::Outcome outcome = autoplay::Outcome::Lost;
    if (host::scenes().loads() == pilotScene_) outcome = pilot_->step(fingers_, dt);
    fingers_.apply();
    if (outcome == autoplay::Outcome::Playing) return;
    host::hostLog("autoplay", host::scenes().currentName() +
                                  (outcome == autoplay::Outcome::Won ? " won" : " not won") +
                                  " at frame " + std::to_string(frame_));
    pilot_.reset();
    fingers_.releaseAll();
    fingers_.apply();
}

int WindowLoop::step() {
    if (lastFrame_ != 0 && frame_ >= lastFrame_) return finish();
    ++frame_;
    host::input().beginFrame();
    input_.beginFrame();
    if (!pollEvents()) return finish();
    const float dt = frameTime();
    input_.endEvents(dt);
    if (pauseNow_) {
        pauseNow_ = false;
        if (host::Scene* s = runtime_.scene()) sendApplicationPause(*s);
    }
    freeCamera_.update(dt);
    if (pilot_) {
        stepPilot(dt);
    } else {
        reloadIfChanged();
    }
    script_.frame(frame_);
    const std::uint64_t loadsBefore = host::scenes().loads();
    runtime_.frame(dt);
    audio_.submit(host::audio());
    // A scene that arrived at the end of this frame has not run its first frame yet (a
    // level's intro is not up, its HUD is): the last picture stays on screen one frame
    // longer rather than show it so, and an F12 screenshot waits for the next picture.
    // The screenshot of the run's last frame is still taken.
    const bool unstarted = host::scenes().loads() != loadsBefore;
    if (!unstarted || (!o_.screenshot.empty() && frame_ == lastFrame_)) {
        if (int status = present(); status >= 0) return status;
    }
    // The sound device opens once the first frame is on screen: opening it (slow on a
    // machine without one) does not hold up the first picture, and the first frame has
    // nothing to play yet.
    if (frame_ == 1) audio_.open();
    if (host::prefs().writes() != savedWrites_) {
        savedWrites_ = host::prefs().writes();
        if (onSaved) onSaved();
    }
    std::fflush(stdout);
    if (host::scenes().quitRequested() || host::platform().quitRequested()) return finish();
    if (window_.minimized() && !browserLoop) SDL_Delay(10);
    return -1;
}

int WindowLoop::finish() {
    if (!o_.screenshot.empty() && frame_ < lastFrame_) {
        std::fprintf(
            stderr, "haulage: the run ended at frame %llu, before the screenshot at frame %llu\n",
            static_cast<unsigned long long>(frame_), static_cast<unsigned long long>(lastFrame_));
        finishRun(o_, script_);
        return 2;
    }
    return finishRun(o_, script_);
}

int WindowLoop::run() {
    int status = -1;
    while ((status = step()) < 0) {
    }
    return status;
}

// The window, its renderer and the frame loop, made and closed in that order.
struct WindowGame {
    Window window;
    std::unique_ptr<host::GlRenderer> renderer;
    std::unique_ptr<WindowLoop> loop;

    // Returns -1 when the game is ready to run its frames, else the exit status.
    int open(const Options& o) {
        std::string error;
        if (!window.open("Haulage", o.screenWidth, o.screenHeight, o.vsync, error)) {
            std::fprintf(stderr, "haulage: %s\n", error.c_str());
            return 2;
        }
        renderer = std::make_unique<host::GlRenderer>();
        if (!renderer->init(error)) {
            std::fprintf(stderr, "haulage: cannot start drawing: %s\n", error.c_str());
            return 2;
        }
        loop = std::make_unique<WindowLoop>(o, window, *renderer);
        return loop->start();
    }
};

}  // namespace

int runWindowed(const Options& o) {
    std::string error;
    if (startVideo(error) == VideoStart::NoDisplay) {
        std::fprintf(stderr,
                     "haulage: no display to open a window on (%s); run with --headless, or set "
                     "SDL_VIDEODRIVER=offscreen to draw without a display\n",
                     error.c_str());
        return 2;
    }
    // Before the renderer, which reads the font and reports a file it cannot use.
    printLog(o);
    auto game = std::make_unique<WindowGame>();
    int status = game->open(o);
#ifdef __EMSCRIPTEN__
    if (status < 0) {
        // The browser owns the frame loop from here: it calls the game once a display refresh
        // and this function returns at once, the game living on in the loop.
        game->loop->browserLoop = true;
        game->loop->onSaved = commitSaves;
        WindowGame* g = game.release();
        runInBrowser([g] { return g->loop->step(); },
                     [g](int) {
                         delete g;
                         SDL_Quit();
                     });
        return 0;
    }
#else
    if (status < 0) status = game->loop->run();
#endif
    game.reset();
    SDL_Quit();
    return status;
}

}  // namespace app
