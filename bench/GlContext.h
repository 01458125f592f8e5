// A hidden SDL window with an OpenGL 3.3 core context for the drawing benchmarks; without a
// display SDL's offscreen driver is used.
#pragma once

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

namespace bench {

// Construction brings up SDL video, then a hidden window, then the context, going no further once
// a step fails; the destructor releases the context before its window. Nothing is thrown, so
// callers test gl for null and read error for the reason.
struct GlContext {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    std::string error;

    GlContext(int width, int height) {
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return;
        }
        // SDL takes these attributes into account while creating the window and context, so they
        // are set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        window =
            SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) gl = SDL_GL_CreateContext(window);
        // A failed window leaves gl null too, so this test covers both failures.
        if (!gl) error = SDL_GetError();
    }
    ~GlContext() {
        if (gl) SDL_GL_DeleteContext(gl);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;
};

}  // namespace bench
