// The OpenGL renderer of the window front end: draws a scene's cameras, meshes, sprites, 3D
// text, UI canvases, the frame's GUI pass and test ads, and reads the last frame back for
// screenshots. Needs an OpenGL 3.3 core or OpenGL ES 3.0 context current on the calling
// thread; game code never sees GL through this header.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host {

class Scene;

namespace gl {
class CallLog;
class FrameBuilder;
struct DrawList;
}  // namespace gl

// What the last frame asked of GL: draw calls and the triangles they drew.
struct RenderStats {
    std::uint32_t draws = 0;
    std::uint64_t triangles = 0;
    // Of which the sun's shadow map took these.
    std::uint32_t shadowDraws = 0;
    std::uint64_t shadowTriangles = 0;
    // Shadow casters read from the kept depth of those that stand still, drawn again only when
    // one of them or the sun's box moves.
    std::uint32_t shadowStanding = 0;
};

// The smallest render scale: a quarter of the window's size each way.
inline constexpr float kMinRenderScale = 0.25f;

class GlRenderer {
  public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Loads the GL functions and makes shaders, meshes and the font texture. False with a
    // message when the context cannot run them.
    bool init(std::string& error);
    // Draws one frame into a `width` x `height` target and shows it on the current window's
    // framebuffer. `scene` may be null (only the GUI pass and ads are drawn).
    void drawFrame(const Scene* scene, int width, int height);
    // The share of the window's size the world cameras draw at (0.25 to 1, clamped): below 1
    // they draw into a smaller target that is then stretched over the window, and the HUD,
    // canvases and GUI are drawn over it at full size. 1 draws straight into the window; so
    // does a scale that is not a number.
    void setRenderScale(float scale);
    float renderScale() const;
    // The same, writing down every GL call the frame makes in `log` (for the benchmark).
    void drawFrameRecorded(const Scene* scene, int width, int height, gl::CallLog& log);
    // The last frame drawn, RGBA, top row first, alpha 255; false before any frame.
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);

    // What the last frame was built from, for tests and the benchmark.
    const gl::DrawList& lastDrawList() const;
    const gl::FrameBuilder& frameBuilder() const;
    // For the window's free camera and its messages (see FrameBuilder::setViewOverride).
    gl::FrameBuilder& frameBuilder();
    // Seconds the last frame spent building its draw list and issuing GL calls.
    double lastBuildSeconds() const { return buildSeconds_; }
    double lastSubmitSeconds() const { return submitSeconds_; }
    const RenderStats& lastStats() const { return stats_; }
    // Waits until the GPU has finished the frames issued so far (benchmarks time with it).
    void finish();
    // Called once a frame after it is shown: waits until the GPU has finished the frame before
    // it, so that no more than one frame is ever queued. Without vsync nothing else holds the
    // loop back, and a software driver queues frames (and their memory) faster than it draws.
    void throttle();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    double buildSeconds_ = 0, submitSeconds_ = 0;
    RenderStats stats_;
};

}  // namespace host
