// An offscreen OpenGL context for the renderer's pixel tests: a hidden SDL window with a GL 3.3
// core context, or an OpenGL ES 3.0 one (SDL's offscreen driver when there is no display).
// Tests skip, saying why, when none can be made.
#pragma once

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

namespace rendertest {

class GlTestContext {
  public:
    GlTestContext(int w, int h, bool es = false) {
        // No display: the offscreen driver renders through EGL all the same.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
            !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            reason_ = std::string("no video driver: ") + SDL_GetError();
            return;
        }
        videoInit_ = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window_ = SDL_CreateWindow("render test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) {
            reason_ = std::string("no GL window: ") + SDL_GetError();
            return;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_)
            reason_ = std::string(es ? "no GL ES 3.0 context: " : "no GL 3.3 core context: ") +
                      SDL_GetError();
    }
    ~GlTestContext() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    GlTestContext(const GlTestContext&) = delete;
    GlTestContext& operator=(const GlTestContext&) = delete;

    bool ok() const { return context_ != nullptr; }
    void makeCurrent() const { SDL_GL_MakeCurrent(window_, context_); }
    const std::string& reason() const { return reason_; }

  private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoInit_ = false;
    std::string reason_;
};

}  // namespace rendertest
