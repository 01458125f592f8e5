// The GL renderer: an offscreen target the frame is drawn into (so that screenshots read
// exactly what was shown), the draw list's submission pass by pass, and the copy to the
// window.
#include "host/render/gl/GlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "host/render/font/Font.h"
#include "host/render/gl/FrameBuilder.h"
#include "host/render/gl/GlApi.h"
#include "host/render/gl/GlResources.h"

namespace host {

using namespace gl;

namespace {

// Towards the light: high, a little to the right and behind the usual camera.
constexpr float kLight[3] = {0.3f, 0.85f, -0.43f};
constexpr int kPurgeEvery = 600;  // frames between checks for textures no longer used

Mat4 screenMatrix(float w, float h) {
    Mat4 m = identity4();
    m[0] = 2 / w, m[5] = 2 / h, m[12] = -1, m[13] = -1;
    return m;
}

}  // namespace

struct GlRenderer::Impl {
    Api gl;
    MeshProgram meshProgram;   // textured meshes
    MeshProgram plainProgram;  // meshes of one colour
    QuadProgram quadProgram;
    MeshBank meshes;
    TextureCache textures;
    StreamBuffer worldStream, screenStream;
    FrameBuilder builder;
    DrawList list;
    std::vector<std::uint32_t> order;              // see-through meshes, far to near, per camera
    const MeshProgram* usedMeshProgram = nullptr;  // in use while a camera draws its meshes
    GLuint fbo = 0, colorBuffer = 0, depthBuffer = 0;
    int width = 0, height = 0;
    bool ready = false, drewFrame = false;
    // Drawing straight into the window's own buffer, which has a depth buffer: no copy a frame.
    // Otherwise (a context without a usable window buffer) into a framebuffer of our own.
    bool direct = false;
    int framesSincePurge = 0;
    GLsync lastFrameDone = nullptr;  // signalled when the GPU has finished the last frame shown

    bool resize(int w, int h);
    void drawCamera(const CameraView& v);
    void drawMesh(const MeshDraw& d);
    void drawBatches(const std::vector<Batch>& batches, bool screen);
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() {
    if (impl_->lastFrameDone) impl_->gl.DeleteSync(impl_->lastFrameDone);
}

const DrawList& GlRenderer::lastDrawList() const {
    return impl_->list;
}
const FrameBuilder& GlRenderer::frameBuilder() const {
    return impl_->builder;
}

FrameBuilder& GlRenderer::frameBuilder() {
    return impl_->builder;
}

bool GlRenderer::init(std::string& error) {
    Impl& r = *impl_;
    if (!loadApi(r.gl, error)) return false;
    const Api& gl = r.gl;
    if (!makeMeshProgram(gl, r.meshProgram, true, error) ||
        !makeMeshProgram(gl, r.plainProgram, false, error) ||
        !makeQuadProgram(gl, r.quadProgram, error))
        return false;
    if (!r.meshes.init(gl, error)) return false;
    if (!r.textures.init(gl)) return error = "cannot make a texture", false;
    r.worldStream.init(gl);
    r.screenStream.init(gl);
    gl.GenFramebuffers(1, &r.fbo);
    gl.GenRenderbuffers(1, &r.colorBuffer);
    gl.GenRenderbuffers(1, &r.depthBuffer);
    {
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        GLint depthBits = 0;
        gl.GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                               GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
        // A context with no window buffer answers with an error: keep our own then.
        r.direct = gl.GetError() == GL_NO_ERROR && depthBits >= 16 &&
                   gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    // The font texture goes up now rather than in the first frame.
    r.textures.get(gl, font::Font::standard().atlas());
    if (const GLenum e = gl.GetError(); e != GL_NO_ERROR)
        return error = "OpenGL error " + std::to_string(e) + " while setting up", false;
    r.ready = true;
    return true;
}

bool GlRenderer::Impl::resize(int w, int h) {
    if (w == width && h == height) return true;
    gl.BindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    gl.BindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                               depthBuffer);
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        width = height = 0;
        return false;
    }
    width = w, height = h;
    return true;
}

void GlRenderer::drawFrame(const Scene* scene, int width, int height) {
    Impl& r = *impl_;
    if (!r.ready || width <= 0 || height <= 0) return;
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    r.builder.build(scene, width, height, r.list);
    const auto t1 = Clock::now();

    const Api& gl = r.gl;
    if (r.direct) {
        r.width = width, r.height = height;
    } else if (!r.resize(width, height)) {
        return;
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, r.direct ? 0 : r.fbo);
    gl.Disable(GL_SCISSOR_TEST);
    gl.Viewport(0, 0, width, height);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.DepthMask(GL_TRUE);
    gl.ClearColor(0, 0, 0, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.Enable(GL_BLEND);
    // Colour blends over; the target's alpha only ever grows, so it stays opaque.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.ActiveTexture(GL_TEXTURE0);

    r.worldStream.upload(gl, r.list.worldVertices);
    for (const CameraView& v : r.list.cameras) r.drawCamera(v);

    gl.Disable(GL_DEPTH_TEST);
    gl.DepthMask(GL_FALSE);
    gl.Viewport(0, 0, width, height);
    r.screenStream.upload(gl, r.list.screenVertices);
    gl.UseProgram(r.quadProgram.id);
    gl.Uniform1i(r.quadProgram.texture, 0);
    const Mat4 screen = screenMatrix(r.list.screenWidth, r.list.screenHeight);
    gl.UniformMatrix4fv(r.quadProgram.matrix, 1, GL_FALSE, screen.data());
    r.screenStream.bind(gl);
    r.drawBatches(r.list.screenBatches, true);
    gl.Disable(GL_SCISSOR_TEST);

    // Show it: copy to the window's framebuffer, unless it was drawn there.
    if (!r.direct) {
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, r.fbo);
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        gl.BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                           GL_NEAREST);
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.BindVertexArray(0);
    r.drewFrame = true;

    if (++r.framesSincePurge >= kPurgeEvery) {
        r.framesSincePurge = 0;
        r.textures.purge(gl);
    }
    const auto t2 = Clock::now();
    buildSeconds_ = std::chrono::duration<double>(t1 - t0).count();
    submitSeconds_ = std::chrono::duration<double>(t2 - t1).count();
}

void GlRenderer::Impl::drawCamera(const CameraView& v) {
    gl.Viewport(v.x, v.y, v.width, v.height);
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(v.x, v.y, v.width, v.height);
    gl.DepthMask(GL_TRUE);
    if (v.clearColor) {
        gl.ClearColor(v.background.r, v.background.g, v.background.b, 1);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        gl.Clear(GL_DEPTH_BUFFER_BIT);
    }
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);

    const float n =
        std::sqrt(kLight[0] * kLight[0] + kLight[1] * kLight[1] + kLight[2] * kLight[2]);
    for (const MeshProgram* p : {&plainProgram, &meshProgram}) {
        gl.UseProgram(p->id);
        if (p->texture >= 0) gl.Uniform1i(p->texture, 0);
        gl.UniformMatrix4fv(p->viewProjection, 1, GL_FALSE, v.viewProjection.data());
        if (v.orthographic)
            gl.Uniform4f(p->eye, -v.forward.x, -v.forward.y, -v.forward.z, 0);
        else
            gl.Uniform4f(p->eye, v.eye.x, v.eye.y, v.eye.z, 1);
        gl.Uniform3f(p->light, kLight[0] / n, kLight[1] / n, kLight[2] / n);
    }
    usedMeshProgram = &meshProgram;
    // Near to far, so that hidden surfaces fail the depth test before they are shaded.
    order.clear();
    for (std::uint32_t i = 0; i < list.opaque.size(); ++i) order.push_back(i);
    auto distance = [&](const MeshDraw& d) {
        return v.orthographic ? dot(d.centre - v.eye, v.forward)
                              : (d.centre - v.eye).sqrMagnitude();
    };
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const float da = distance(list.opaque[a]), db = distance(list.opaque[b]);
        return da != db ? da < db : a < b;
    });
    for (std::uint32_t i : order) drawMesh(list.opaque[i]);

    if (!list.transparent.empty()) {
        order.clear();
        for (std::uint32_t i = 0; i < list.transparent.size(); ++i) order.push_back(i);
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            const float da = distance(list.transparent[a]), db = distance(list.transparent[b]);
            return da != db ? da > db : a < b;
        });
        gl.DepthMask(GL_FALSE);
        for (std::uint32_t i : order) drawMesh(list.transparent[i]);
    }

    // Sprites and 3D text: tested against the meshes, not hiding one another.
    gl.DepthMask(GL_FALSE);
    gl.UseProgram(quadProgram.id);
    gl.Uniform1i(quadProgram.texture, 0);
    gl.UniformMatrix4fv(quadProgram.matrix, 1, GL_FALSE, v.viewProjection.data());
    worldStream.bind(gl);
    drawBatches(list.worldBatches, false);
    gl.Disable(GL_SCISSOR_TEST);
}

void GlRenderer::Impl::drawMesh(const MeshDraw& d) {
    const MeshProgram& p = d.texture ? meshProgram : plainProgram;
    if (usedMeshProgram != &p) {
        gl.UseProgram(p.id);
        usedMeshProgram = &p;
    }
    if (d.texture) gl.BindTexture(GL_TEXTURE_2D, textures.get(gl, d.texture));
    gl.UniformMatrix4fv(p.model, 1, GL_FALSE, d.model.data());
    gl.UniformMatrix3fv(p.normal, 1, GL_FALSE, d.normal.data());
    gl.Uniform4f(p.color, d.color.r, d.color.g, d.color.b, d.color.a);
    meshes.draw(gl, d.shape);
}

void GlRenderer::Impl::drawBatches(const std::vector<Batch>& batches, bool screen) {
    const float sx = float(width) / list.screenWidth, sy = float(height) / list.screenHeight;
    bool clipping = !screen;  // a camera's scissor is on for world batches
    for (const Batch& b : batches) {
        if (b.count == 0) continue;
        if (screen) {
            if (b.clip) {
                const int x0 = int(std::floor(b.clipRect.x * sx));
                const int y0 = int(std::floor(b.clipRect.y * sy));
                const int x1 = int(std::ceil((b.clipRect.x + b.clipRect.width) * sx));
                const int y1 = int(std::ceil((b.clipRect.y + b.clipRect.height) * sy));
                if (x1 <= x0 || y1 <= y0) continue;
                gl.Enable(GL_SCISSOR_TEST);
                gl.Scissor(x0, y0, x1 - x0, y1 - y0);
                clipping = true;
            } else if (clipping) {
                gl.Disable(GL_SCISSOR_TEST);
                clipping = false;
            }
        }
        gl.BindTexture(GL_TEXTURE_2D, textures.get(gl, b.texture));
        gl.DrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
    }
}

bool GlRenderer::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    Impl& r = *impl_;
    if (!r.ready || !r.drewFrame || r.width <= 0 || r.height <= 0) return false;
    const Api& gl = r.gl;
    width = r.width, height = r.height;
    const std::size_t row = std::size_t(width) * 4;
    rgba.resize(row * std::size_t(height));
    // The window's buffer is read before it is shown (the back buffer).
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, r.direct ? 0 : r.fbo);
    if (r.direct) gl.ReadBuffer(GL_BACK);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL reads bottom row first.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgba.begin() + std::ptrdiff_t(y * row),
                         rgba.begin() + std::ptrdiff_t((y + 1) * row),
                         rgba.begin() + std::ptrdiff_t((height - 1 - y) * row));
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return gl.GetError() == GL_NO_ERROR;
}

void GlRenderer::finish() {
    if (impl_->ready) impl_->gl.Finish();
}

void GlRenderer::throttle() {
    if (!impl_->ready) return;
    Api& gl = impl_->gl;
    if (impl_->lastFrameDone) {
        // A second at a time, so that a lost context cannot hang the loop for good.
        for (int tries = 0; tries < 10; ++tries) {
            const GLenum r = gl.ClientWaitSync(impl_->lastFrameDone, GL_SYNC_FLUSH_COMMANDS_BIT,
                                               1'000'000'000ull);
            if (r != GL_TIMEOUT_EXPIRED) break;
        }
        gl.DeleteSync(impl_->lastFrameDone);
    }
    impl_->lastFrameDone = gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

}  // namespace host
