// The SDL window and its GL context.
#include "app/Window.h"

#include <SDL.h>

#include <cstdio>

#include <strings.h>
#include <cstdlib>

namespace app {

namespace {

// Starts SDL's video and runs one window with its GL context. startVideo has to succeed before
// Window::open, which needs the subsystem it initialises. open sets the GL attributes, creates
// window and context, then settles the swap interval. The remaining methods hand the stored window
// to SDL, so they need an open that succeeded.
[[maybe_unused]] bool set(const char* name) {
    const char* v = std::getenv(name);
    // An empty variable counts as unset.
    return v && *v;
}

}  // namespace

VideoStart startVideo(std::string& error) {
#if defined(__linux__) && !defined(__ANDROID__)
    // Asking SDL would only add the display libraries' own complaints to the one line.
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
        error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return VideoStart::NoDisplay;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return VideoStart::NoDisplay;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // SDL can start with a driver that shows nothing. With SDL_VIDEODRIVER unset and "offscreen"
    // chosen, the start is refused; with SDL_VIDEODRIVER=offscreen the names match and it goes on.
    const bool headlessDriver =
        driver && (strcasecmp(driver, "offscreen") == 0 || strcasecmp(driver, "dummy") == 0);
    if (headlessDriver && !(asked && strcasecmp(asked, driver) == 0)) {
        error = std::string("SDL found no display and chose its ") + driver + " driver";
        // Undoes the init above, so a refused start leaves no video subsystem running from this
        // call.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return VideoStart::NoDisplay;
    }
    // Game pads are a bonus: without SDL's controller support the keyboard and mouse still drive.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        std::fprintf(stderr, "window: no game pads: %s\n", SDL_GetError());
    return VideoStart::Ready;
}

Window::~Window() {
    // The context goes before the window it was made for. The null checks cover a window that was
    // not opened, or an open that failed halfway.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

bool Window::open(const char* title, int width, int height, bool vsync, std::string& error) {
#ifdef __EMSCRIPTEN__
    // WebGL 2, which is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    // SDL reads these attributes while creating the window and the context, so they must be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    // The swap interval applies to the current context, which SDL_GL_CreateContext has just set. A
    // refusal by the driver is no error: vsync_ stays false.
    vsync_ = vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync) SDL_GL_SetSwapInterval(0);
    return true;
}

// Desktop full screen keeps the desktop's resolution: no mode switch, the drawable follows.
void Window::toggleFullscreen() {
    // The desktop flag includes the bit of plain full screen, so either mode counts as full.
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

void Window::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

bool Window::minimized() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

}  // namespace app
