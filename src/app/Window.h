// The game's desktop window: SDL video, one resizable window with an OpenGL 3.3 core context,
// full screen on request, vsync. SDL stays out of this header.
#pragma once

#include <string>

struct SDL_Window;

namespace app {

enum class VideoStart { Ready, NoDisplay };

// Starts SDL's video. A machine with no display (on Linux: no DISPLAY, no WAYLAND_DISPLAY, no
// SDL_VIDEODRIVER) reads as NoDisplay, also when SDL would fall back to its offscreen driver on
// its own: that driver is used only when SDL_VIDEODRIVER asks for it.
VideoStart startVideo(std::string& error);

class Window {
  public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and makes its GL context current; false with `error` set.
    bool open(const char* title, int width, int height, bool vsync, std::string& error);
    void toggleFullscreen();
    void swap();

    int width() const;  // in SDL's event coordinates
    int height() const;
    void drawableSize(int& width, int& height) const;  // in pixels
    // vsync was asked for and the driver took it.
    bool vsync() const { return vsync_; }
    bool minimized() const;

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
};

}  // namespace app
