// The GL renderer: an offscreen target the frame is drawn into (so that screenshots read
// exactly what was shown), the draw list's submission pass by pass, and the copy to the
// window.
#include "host/render/gl/GlRenderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>

#include "host/render/font/Font.h"
#include "host/render/gl/FrameBuilder.h"
#include "host/render/gl/GlApi.h"
#include "host/render/gl/GlCallLog.h"
#include "host/render/gl/GlResources.h"

namespace host {

using namespace gl;

namespace {

// Towards the sun: high, a little to the right and behind the usual camera.
constexpr Vector3 kSun{0.3f, 0.85f, -0.43f};
constexpr int kPurgeEvery = 600;     // frames between checks for textures no longer used
constexpr int kShadowSize = 1024;    // texels along a side of the shadow map
constexpr float kShadowRadius = 45;  // world units around the point the shadow must cover
// The sun's box moves in steps of this many world units (64 texels), so that the depth of the
// casters that stand still can be kept while the camera moves within a step; the box reaches
// half a step further than the radius, so the ground around the point is always covered.
constexpr float kShadowStep = 6;
constexpr float kShadowHalf = kShadowRadius + kShadowStep / 2;
constexpr float kShadowDepth = 150;  // world units along the sun either side of the box's centre
// A caster that has stood this many frames where it is goes into the kept depth map.
constexpr int kSettleFrames = 30;
// Fog is full at this share of a camera's far plane (the shaders' fog end): past it a mesh is
// drawn in the horizon's colour, so it is not drawn at all.
constexpr float kFogEnd = 0.9f;

Mat4 screenMatrix(float w, float h) {
    Mat4 m = identity4();
    m[0] = 2 / w, m[5] = 2 / h, m[12] = -1, m[13] = -1;
    return m;
}

// A view's six clip planes (a x + b y + c z + d >= 0 inside), from its view-projection.
struct Frustum {
    std::array<std::array<float, 4>, 6> planes{};

    explicit Frustum(const Mat4& m) {
        for (int i = 0; i < 3; ++i)
            for (int sign = 0; sign < 2; ++sign) {
                auto& p = planes[std::size_t(i * 2 + sign)];
                const float k = sign ? -1.0f : 1.0f;
                for (int c = 0; c < 4; ++c) p[std::size_t(c)] = m[c * 4 + 3] + k * m[c * 4 + i];
                const float n = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
                if (n > 0)
                    for (float& v : p) v /= n;
            }
    }
    bool sees(Vector3 c, float r) const {
        for (const auto& p : planes)
            if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
        return true;
    }
};

// The sun's view of the ground around `centre`: an orthographic box along its direction, moved
// in whole steps (whole texels too, so that the shadows' edges do not crawl as the camera moves).
Mat4 sunViewProjection(Vector3 centre) {
    const Vector3 toSun = kSun.normalized();
    const Vector3 right = cross(Vector3{0, 1, 0}, toSun).normalized();
    const Vector3 up = cross(toSun, right);
    const auto snap = [](float v) { return std::round(v / kShadowStep) * kShadowStep; };
    const float x = snap(dot(centre, right)), y = snap(dot(centre, up));
    const float z = snap(dot(centre, toSun));
    // Light space: x along right, y along up, looking down -toSun; depth 0 at z + depth.
    const float s = 1 / kShadowHalf, d = -1 / kShadowDepth;
    Mat4 m{};
    m[0] = right.x * s, m[4] = right.y * s, m[8] = right.z * s, m[12] = -x * s;
    m[1] = up.x * s, m[5] = up.y * s, m[9] = up.z * s, m[13] = -y * s;
    m[2] = toSun.x * d, m[6] = toSun.y * d, m[10] = toSun.z * d, m[14] = -z * d;
    m[15] = 1;
    return m;
}

// Clip space [-1, 1] to shadow-map coordinates [0, 1].
Mat4 toTexture(const Mat4& clip) {
    Mat4 bias = identity4();
    bias[0] = bias[5] = bias[10] = 0.5f;
    bias[12] = bias[13] = bias[14] = 0.5f;
    return multiply(bias, clip);
}

MeshInstance instanceOf(const MeshDraw& d) {
    MeshInstance i;
    std::copy(d.model.begin(), d.model.end(), i.model);
    std::copy(d.normal.begin(), d.normal.end(), i.normal);
    i.color[0] = d.color.r, i.color[1] = d.color.g, i.color[2] = d.color.b, i.color[3] = d.color.a;
    i.emissive[0] = d.emissive.r, i.emissive[1] = d.emissive.g, i.emissive[2] = d.emissive.b;
    i.repeats[0] = d.repeats.x, i.repeats[1] = d.repeats.y;
    i.repeats[2] = d.repeats.zAcross, i.repeats[3] = d.repeats.zAlong;
    return i;
}

// Of the upper-left 3 x 3: negative where the matrix turns space over.
float determinant3(const Mat4& m) {
    return m[0] * (m[5] * m[10] - m[6] * m[9]) - m[4] * (m[1] * m[10] - m[2] * m[9]) +
           m[8] * (m[1] * m[6] - m[2] * m[5]);
}

// Which way round a view shows the outside of the meshes (wound counter-clockwise about their
// normals): standard projections turn space over (the upper-left 3 x 3 of the view-projection
// has a negative determinant), so a view that does not is mirrored, as this engine's cameras
// with their z turned to look forward are.
GLenum frontFaceOf(const Mat4& viewProjection) {
    return determinant3(viewProjection) > 0 ? GL_CW : GL_CCW;
}

// Which caster a mesh draw is, as far as the sun's depth goes: its mesh where it stands. A
// caster whose key holds from frame to frame has not moved.
std::uint64_t casterKey(const MeshDraw& d) {
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ d.mesh;
    for (float f : d.model) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 0xbf58476d1ce4e5b9ull;
        h ^= h >> 31;
    }
    return h;
}

// A framebuffer of our own with a colour and a depth buffer, sized on demand.
struct ColorTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;  // 0 until sized, and after a size that failed

    void create(const Api& gl) {
        gl.GenFramebuffers(1, &fbo);
        gl.GenRenderbuffers(1, &color);
        gl.GenRenderbuffers(1, &depth);
    }

    bool resize(const Api& gl, int w, int h) {
        if (w == width && h == height) return true;
        gl.BindRenderbuffer(GL_RENDERBUFFER, color);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        gl.BindRenderbuffer(GL_RENDERBUFFER, depth);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                   depth);
        if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            width = height = 0;
            return false;
        }
        width = w, height = h;
        return true;
    }
};

}  // namespace

// One instanced draw: `count` instances of catalog mesh `mesh` from `first` in the frame's instance
// list.
struct MeshCall {
    std::uint32_t mesh = 0;
    const Texture* texture = nullptr;
    TextureRef textureRef;
    std::uint32_t first = 0, count = 0;
    bool blend = false;
    bool cull = false;      // faces turned away from the view are skipped
    bool shadowed = false;  // reads the sun's shadow map
};

struct CameraCalls {
    std::uint32_t first = 0, count = 0;  // into calls
};

struct GlRenderer::Impl {
    Api gl;
    // [textured][shadowed]: meshes with a texture or of one colour, reading the sun's shadow
    // map or (outside its box, or in a view without it) not.
    MeshProgram meshPrograms[2][2];
    DepthProgram depthProgram;
    QuadProgram quadProgram;
    MeshBank meshes;
    TextureCache textures;
    StreamBuffer worldStream, screenStream, skyStream;
    FrameBuilder builder;
    DrawList list;
    RenderStats stats;
    // This frame's mesh draws: instances for every camera and the shadow pass, uploaded once.
    std::vector<MeshInstance> instances;
    std::vector<MeshCall> calls;
    std::vector<CameraCalls> cameraCalls;
    int shadowCamera = -1;  // the camera whose surroundings the shadow map covers
    Mat4 shadowViewProjection{};
    // The shadow casters that stand still are drawn once into a depth map of their own, kept
    // while the sun's box stays put and none of them moves; each frame it is copied into the
    // shadow map and the casters that move are drawn over it.
    struct StandingCasters {
        GLuint map = 0, fbo = 0;
        Mat4 box{};
        bool valid = false;
        std::vector<std::uint64_t> keys;  // sorted: the casters in the map
    };
    StandingCasters standing;
    struct Caster {
        std::uint64_t key;
        std::uint32_t index;  // into list.opaque
        int frames;           // how long it has stood where it is
    };
    std::vector<Caster> casters, lastCasters;  // sorted by key
    bool redrawStanding = false;
    CameraCalls standingCalls, movingCalls;
    GLuint shadowSampled = 0;  // the map this frame's meshes read their shadow from
    struct Item {
        float distance;
        std::uint32_t index;
        std::uint32_t mesh;  // the draw's mesh, or its coarse one far away
        bool cull;           // its faces turned away need not be drawn
        bool shadowed;       // within the sun's box, in the view that shows its shadow
    };
    std::vector<Item> items;
    ColorTarget frame;  // when not drawing straight into the window's buffer
    // The world's own smaller target when the render scale is below 1.
    float scale = 1;
    ColorTarget world;
    GLuint shadowFbo = 0, shadowMap = 0;
    int width = 0, height = 0;  // the last frame's, 0 if it could not be drawn
    bool ready = false, drewFrame = false;
    // Drawing straight into the window's own buffer, which has a depth buffer: no copy a frame.
    // Otherwise (a context without a usable window buffer) into a framebuffer of our own.
    bool direct = false;
    int framesSincePurge = 0;
    GLsync lastFrameDone = nullptr;  // signalled when the GPU has finished the last frame shown

    std::size_t scaledCameras() const;
    bool makeShadowMap(std::string& error);
    bool makeDepthTarget(GLuint& texture, GLuint& framebuffer, std::string& error);
    void planMeshes();
    void planShadow(const Frustum& sun);
    void planCamera(const CameraView& v, bool opaque, const Frustum* sun);
    void groupItems(const std::vector<MeshDraw>& draws, bool blend, bool byTexture);
    std::uint32_t meshAt(const MeshDraw& d, float distance, const CameraView& v) const;
    bool cullable(const MeshDraw& d, std::uint32_t mesh) const;
    void drawShadowMap();
    void drawCasters(GLuint framebuffer, bool clear, CameraCalls range);
    void drawCamera(std::size_t index, float sx, float sy);
    void drawCalls(CameraCalls range, bool blend);
    void setCulling(bool on, bool& state);
    void setLighting(const MeshProgram& p, const CameraView& v);
    void drawBatches(const std::vector<Batch>& batches, bool screen, const LayerMask* mask);
    void drawArrays(GLint first, GLsizei count);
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
    for (int textured = 0; textured < 2; ++textured)
        for (int shadowed = 0; shadowed < 2; ++shadowed)
            if (!makeMeshProgram(gl, r.meshPrograms[textured][shadowed], textured, shadowed, error))
                return false;
    if (!makeDepthProgram(gl, r.depthProgram, error) || !makeQuadProgram(gl, r.quadProgram, error))
        return false;
    if (!r.meshes.init(gl, r.builder.meshes(), error)) return false;
    if (!r.textures.init(gl)) return error = "cannot make a texture", false;
    if (!r.makeShadowMap(error)) return false;
    r.worldStream.init(gl);
    r.screenStream.init(gl);
    r.skyStream.init(gl);
    r.frame.create(gl);
    r.world.create(gl);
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

bool GlRenderer::Impl::makeShadowMap(std::string& error) {
    if (!makeDepthTarget(shadowMap, shadowFbo, error) ||
        !makeDepthTarget(standing.map, standing.fbo, error))
        return false;
    shadowSampled = shadowMap;
    return true;
}

bool GlRenderer::Impl::makeDepthTarget(GLuint& texture, GLuint& framebuffer, std::string& error) {
    gl.GenTextures(1, &texture);
    gl.ActiveTexture(GL_TEXTURE1);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    // 16 bits: 300 m of depth in 4.6 mm steps, and half the memory to write and read of 24.
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowSize, kShadowSize, 0,
                  GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    // Compared by the sampler, filtered between four texels: soft edges for one fetch.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.GenFramebuffers(1, &framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    const GLenum none = GL_NONE;
    gl.DrawBuffers(1, &none);
    gl.ReadBuffer(GL_NONE);
    const bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) return error = "the shadow map's framebuffer is incomplete", false;
    return true;
}

// The cameras drawn at the render scale: every one up to the last perspective camera, so that
// the order of drawing stays; the orthographic cameras after it (the HUD's) stay sharp.
std::size_t GlRenderer::Impl::scaledCameras() const {
    if (scale >= 1) return 0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < list.cameras.size(); ++i)
        if (!list.cameras[i].orthographic) n = i + 1;
    return n;
}

void GlRenderer::setRenderScale(float scale) {
    impl_->scale = std::isfinite(scale) ? std::clamp(scale, kMinRenderScale, 1.0f) : 1.0f;
}

float GlRenderer::renderScale() const {
    return impl_->scale;
}

void GlRenderer::drawFrame(const Scene* scene, int width, int height) {
    Impl& r = *impl_;
    if (!r.ready || width <= 0 || height <= 0) return;
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    r.builder.build(scene, width, height, r.list);
    const auto t1 = Clock::now();

    const Api& gl = r.gl;
    r.stats = {};
    r.planMeshes();
    r.meshes.sync(gl, r.builder.meshes());
    r.meshes.uploadInstances(gl, r.instances);
    r.worldStream.upload(gl, r.list.worldVertices);
    r.skyStream.upload(gl, r.list.skyVertices);
    gl.Enable(GL_BLEND);
    // Colour blends over; the target's alpha only ever grows, so it stays opaque.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (r.shadowCamera >= 0) r.drawShadowMap();
    gl.ActiveTexture(GL_TEXTURE1);
    gl.BindTexture(GL_TEXTURE_2D, r.shadowSampled);
    gl.ActiveTexture(GL_TEXTURE0);

    if (!r.direct && !r.frame.resize(gl, width, height)) {
        r.width = r.height = 0;
        return;
    }
    r.width = width, r.height = height;
    const GLuint target = r.direct ? 0 : r.frame.fbo;
    std::size_t scaled = r.scaledCameras();
    const int ww = std::max(1, int(std::lround(float(width) * r.scale)));
    const int wh = std::max(1, int(std::lround(float(height) * r.scale)));
    if (scaled > 0 && !r.world.resize(gl, ww, wh)) scaled = 0;  // then all at full size
    gl.Disable(GL_SCISSOR_TEST);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.DepthMask(GL_TRUE);
    gl.ClearColor(0, 0, 0, 1);
    if (scaled > 0) {
        gl.BindFramebuffer(GL_FRAMEBUFFER, r.world.fbo);
        gl.Viewport(0, 0, ww, wh);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const float sx = float(ww) / float(width), sy = float(wh) / float(height);
        for (std::size_t i = 0; i < scaled; ++i) r.drawCamera(i, sx, sy);
        // Stretched over the whole window, which it covers: no clear of the window needed.
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, r.world.fbo);
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
        gl.BlitFramebuffer(0, 0, ww, wh, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        gl.BindFramebuffer(GL_FRAMEBUFFER, target);
        gl.Viewport(0, 0, width, height);
    } else {
        gl.BindFramebuffer(GL_FRAMEBUFFER, target);
        gl.Viewport(0, 0, width, height);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (std::size_t i = scaled; i < r.list.cameras.size(); ++i) r.drawCamera(i, 1, 1);

    gl.Disable(GL_DEPTH_TEST);
    gl.DepthMask(GL_FALSE);
    gl.Viewport(0, 0, width, height);
    r.screenStream.upload(gl, r.list.screenVertices);
    gl.UseProgram(r.quadProgram.id);
    gl.Uniform1i(r.quadProgram.texture, 0);
    const Mat4 screen = screenMatrix(r.list.screenWidth, r.list.screenHeight);
    gl.UniformMatrix4fv(r.quadProgram.matrix, 1, GL_FALSE, screen.data());
    r.screenStream.bind(gl);
    r.drawBatches(r.list.screenBatches, true, nullptr);
    gl.Disable(GL_SCISSOR_TEST);

    // Show it: copy to the window's framebuffer, unless it was drawn there.
    if (!r.direct) {
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, r.frame.fbo);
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
    stats_ = r.stats;
}

// Every camera's meshes and the shadow casters, culled and grouped into instanced draws.
void GlRenderer::drawFrameRecorded(const Scene* scene, int width, int height, CallLog& log) {
    const Api real = impl_->gl;
    log.start(real, impl_->gl);
    drawFrame(scene, width, height);
    log.stop();
    impl_->gl = real;
}

void GlRenderer::Impl::planMeshes() {
    instances.clear();
    calls.clear();
    cameraCalls.clear();
    shadowCamera = -1;
    for (std::size_t i = 0; i < list.cameras.size() && shadowCamera < 0; ++i)
        if (list.cameras[i].skyCount > 0) shadowCamera = int(i);
    if (shadowCamera >= 0) {
        // The shadow covers the ground ahead of the camera that shows the world.
        const CameraView& v = list.cameras[std::size_t(shadowCamera)];
        shadowViewProjection = sunViewProjection(v.eye + v.forward * (0.75f * kShadowRadius));
    }
    const Frustum sun(shadowViewProjection);
    for (std::size_t i = 0; i < list.cameras.size(); ++i) {
        const CameraView& v = list.cameras[i];
        CameraCalls range{std::uint32_t(calls.size()), 0};
        const Frustum* shadow = int(i) == shadowCamera ? &sun : nullptr;
        planCamera(v, true, shadow);
        planCamera(v, false, shadow);
        range.count = std::uint32_t(calls.size()) - range.first;
        cameraCalls.push_back(range);
    }
    standingCalls = movingCalls = {std::uint32_t(calls.size()), 0};
    redrawStanding = false;
    if (shadowCamera >= 0) planShadow(sun);
}

// The casters in the sun's box, split into those the kept map holds (drawn again only when it
// is no longer right) and those drawn every frame.
void GlRenderer::Impl::planShadow(const Frustum& sun) {
    const CameraView& v = list.cameras[std::size_t(shadowCamera)];
    casters.clear();
    for (std::uint32_t i = 0; i < list.opaque.size(); ++i) {
        const MeshDraw& d = list.opaque[i];
        if (d.layer == Layer::World && d.castsShadow && sun.sees(d.centre, d.radius))
            casters.push_back({casterKey(d), i, 0});
    }
    std::sort(casters.begin(), casters.end(), [](const Caster& a, const Caster& b) {
        return a.key != b.key ? a.key < b.key : a.index < b.index;
    });
    // How long each has stood: one more frame than last time if it was there, in the same place.
    auto last = lastCasters.begin();
    for (Caster& c : casters) {
        while (last != lastCasters.end() && last->key < c.key) ++last;
        if (last != lastCasters.end() && last->key == c.key) c.frames = last->frames + 1;
    }
    lastCasters.swap(casters);
    const std::vector<Caster>& now = lastCasters;

    const auto kept = [&](std::uint64_t key) {
        return std::binary_search(standing.keys.begin(), standing.keys.end(), key);
    };
    bool keep = standing.valid && standing.box == shadowViewProjection;
    // Every caster in the kept map still stands there, and none has come to rest outside it.
    std::size_t found = 0;
    for (std::size_t i = 0; keep && i < now.size(); ++i) {
        const bool in = kept(now[i].key);
        if (in && (i == 0 || now[i - 1].key != now[i].key)) ++found;
        if (!in && now[i].frames >= kSettleFrames) keep = false;
    }
    if (found != standing.keys.size()) keep = false;
    if (!keep) {
        standing.valid = true;
        standing.box = shadowViewProjection;
        standing.keys.clear();
        for (const Caster& c : now)
            if (c.frames >= kSettleFrames &&
                (standing.keys.empty() || standing.keys.back() != c.key))
                standing.keys.push_back(c.key);
    }
    redrawStanding = !keep;
    for (bool standingPart : {true, false}) {
        if (standingPart && !redrawStanding) continue;
        CameraCalls& range = standingPart ? standingCalls : movingCalls;
        items.clear();
        for (const Caster& c : now)
            if (kept(c.key) == standingPart) {
                const MeshDraw& d = list.opaque[c.index];
                const std::uint32_t mesh = builder.meshes().casterAtSize(
                    d.mesh, d.radius * v.pixelsAtUnitDistance / (d.centre - v.eye).magnitude(),
                    d.radius * kShadowSize / (2 * kShadowHalf));
                items.push_back({0, c.index, mesh, cullable(d, mesh), false});
            }
        range.first = std::uint32_t(calls.size());
        groupItems(list.opaque, false, false);
        range.count = std::uint32_t(calls.size()) - range.first;
    }
}

// `sun`: the sun's box, in the view that shows its shadow (null in the others). Meshes wholly
// outside it read as lit from its map: they are drawn without the lookup.
void GlRenderer::Impl::planCamera(const CameraView& v, bool opaque, const Frustum* sun) {
    const std::vector<MeshDraw>& draws = opaque ? list.opaque : list.transparent;
    const Frustum frustum(v.viewProjection);
    const float fogEnd = v.orthographic ? 1e30f : kFogEnd * v.farClip;
    items.clear();
    for (std::uint32_t i = 0; i < draws.size(); ++i) {
        const MeshDraw& d = draws[i];
        if (!v.mask.draws(d.layer) || !frustum.sees(d.centre, d.radius)) continue;
        // The fog goes by the depth along the view, as here.
        if (dot(d.centre - v.eye, v.forward) - d.radius > fogEnd) continue;
        // To the far side of the bounding sphere: the ground and the roads, which most other
        // meshes stand on, come after them, so the depth test rejects their hidden pixels before
        // they are shaded.
        const float distance =
            (v.orthographic ? dot(d.centre - v.eye, v.forward) : (d.centre - v.eye).magnitude()) +
            (opaque ? d.radius : 0);
        const std::uint32_t mesh = v.orthographic ? d.mesh : meshAt(d, distance, v);
        items.push_back(
            {distance, i, mesh, opaque && cullable(d, mesh), sun && sun->sees(d.centre, d.radius)});
    }
    if (opaque) {
        groupItems(draws, false, true);
        return;
    }
    // See-through meshes one by one, far to near.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.distance != b.distance ? a.distance > b.distance : a.index < b.index;
    });
    for (const Item& it : items) {
        const MeshDraw& d = draws[it.index];
        calls.push_back({it.mesh, d.texture.get(), d.texture, std::uint32_t(instances.size()), 1,
                         true, false, it.shadowed});
        instances.push_back(instanceOf(d));
    }
}

// Sorts the items by mesh (and texture) and then near to far, so that hidden surfaces fail
// the depth test before they are shaded, and makes one draw of each run.
void GlRenderer::Impl::groupItems(const std::vector<MeshDraw>& draws, bool blend, bool byTexture) {
    std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        const MeshDraw &da = draws[a.index], &db = draws[b.index];
        if (byTexture && da.texture.get() != db.texture.get())
            return std::less<const Texture*>()(da.texture.get(), db.texture.get());
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.cull != b.cull) return a.cull;
        if (a.shadowed != b.shadowed) return a.shadowed;
        return a.distance != b.distance ? a.distance < b.distance : a.index < b.index;
    });
    const std::size_t start = calls.size();
    for (const Item& it : items) {
        const MeshDraw& d = draws[it.index];
        const Texture* t = byTexture ? d.texture.get() : nullptr;
        if (calls.size() == start || calls.back().mesh != it.mesh || calls.back().texture != t ||
            calls.back().cull != it.cull || calls.back().shadowed != it.shadowed)
            calls.push_back({it.mesh, t, byTexture ? d.texture : TextureRef(),
                             std::uint32_t(instances.size()), 0, blend, it.cull, it.shadowed});
        ++calls.back().count;
        instances.push_back(instanceOf(d));
    }
}

// A closed mesh shows only its outside: the faces turned away are hidden behind the others and
// are skipped before they cost any pixels. A mirrored instance turns its faces inside out.
bool GlRenderer::Impl::cullable(const MeshDraw& d, std::uint32_t mesh) const {
    return determinant3(d.model) > 0 && meshes.closed(mesh);
}

std::uint32_t GlRenderer::Impl::meshAt(const MeshDraw& d, float distance,
                                       const CameraView& v) const {
    return builder.meshes().atSize(d.mesh, d.radius * v.pixelsAtUnitDistance / distance);
}

void GlRenderer::Impl::drawShadowMap() {
    if (redrawStanding) drawCasters(standing.fbo, true, standingCalls);
    if (movingCalls.count == 0) {
        shadowSampled = standing.map;
    } else {
        shadowSampled = shadowMap;
        if (standing.keys.empty()) {
            drawCasters(shadowFbo, true, movingCalls);
        } else {
            gl.Disable(GL_SCISSOR_TEST);
            gl.BindFramebuffer(GL_READ_FRAMEBUFFER, standing.fbo);
            gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo);
            gl.BlitFramebuffer(0, 0, kShadowSize, kShadowSize, 0, 0, kShadowSize, kShadowSize,
                               GL_DEPTH_BUFFER_BIT, GL_NEAREST);
            drawCasters(shadowFbo, false, movingCalls);
        }
    }
    gl.Disable(GL_POLYGON_OFFSET_FILL);
    gl.Disable(GL_SCISSOR_TEST);
    gl.Enable(GL_BLEND);
    stats.shadowDraws = stats.draws;
    stats.shadowTriangles = stats.triangles;
    stats.shadowStanding = std::uint32_t(standing.keys.size());
}

// Draws a range of shadow calls into a depth target, cleared first or over what it holds.
void GlRenderer::Impl::drawCasters(GLuint framebuffer, bool clear, CameraCalls range) {
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.Viewport(0, 0, kShadowSize, kShadowSize);
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_SCISSOR_TEST);
    if (clear) gl.Clear(GL_DEPTH_BUFFER_BIT);
    // The outermost texels stay at the far depth: clamped to the edge, every point beyond the
    // map reads them and is lit, with no test in the shader (WebGL has no border colour).
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(1, 1, kShadowSize - 2, kShadowSize - 2);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.Disable(GL_BLEND);
    gl.Enable(GL_POLYGON_OFFSET_FILL);
    gl.PolygonOffset(1.5f, 2.0f);
    gl.UseProgram(depthProgram.id);
    gl.UniformMatrix4fv(depthProgram.viewProjection, 1, GL_FALSE, shadowViewProjection.data());
    gl.FrontFace(frontFaceOf(shadowViewProjection));
    bool culling = false;
    for (std::uint32_t i = range.first; i < range.first + range.count; ++i) {
        const MeshCall& c = calls[i];
        setCulling(c.cull, culling);
        meshes.draw(gl, c.mesh, c.first, c.count);
        ++stats.draws;
        stats.triangles += std::uint64_t(meshes.triangles(c.mesh)) * c.count;
    }
    setCulling(false, culling);
}

void GlRenderer::Impl::setLighting(const MeshProgram& p, const CameraView& v) {
    const Vector3 sun = kSun.normalized();
    gl.Uniform3f(p.sun, sun.x, sun.y, sun.z);
    if (v.orthographic) {
        // Flat HUD and menu scenery keep their plain look: no sky, no fog, no shadow.
        gl.Uniform4f(p.eye, -v.forward.x, -v.forward.y, -v.forward.z, 0);
        gl.Uniform3f(p.sunColor, 0.55f, 0.55f, 0.55f);
        gl.Uniform3f(p.sky, 0.45f, 0.45f, 0.45f);
        gl.Uniform3f(p.ground, 0.45f, 0.45f, 0.45f);
        gl.Uniform2f(p.fog, 1e30f, 0);
    } else {
        const Color h = v.horizon;
        gl.Uniform4f(p.eye, v.eye.x, v.eye.y, v.eye.z, 1);
        gl.Uniform3f(p.sunColor, 0.68f, 0.64f, 0.56f);
        gl.Uniform3f(p.sky, 0.25f + 0.2f * h.r, 0.25f + 0.2f * h.g, 0.25f + 0.25f * h.b);
        gl.Uniform3f(p.ground, 0.3f, 0.29f, 0.27f);
        const float start = 0.15f * v.farClip, end = 0.9f * v.farClip;
        gl.Uniform2f(p.fog, start, 1 / std::max(end - start, 1e-3f));
    }
    gl.Uniform3f(p.fogColor, v.horizon.r, v.horizon.g, v.horizon.b);
    if (p.shadowMatrix >= 0) {
        const Mat4 shadow = toTexture(shadowViewProjection);
        gl.UniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, shadow.data());
    }
}

// (sx, sy): the share of the window's size the target it draws into has.
void GlRenderer::Impl::drawCamera(std::size_t index, float sx, float sy) {
    const CameraView& v = list.cameras[index];
    const int x0 = int(std::lround(float(v.x) * sx)), y0 = int(std::lround(float(v.y) * sy));
    const int x1 = int(std::lround(float(v.x + v.width) * sx));
    const int y1 = int(std::lround(float(v.y + v.height) * sy));
    gl.Viewport(x0, y0, x1 - x0, y1 - y0);
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(x0, y0, x1 - x0, y1 - y0);
    gl.DepthMask(GL_TRUE);
    if (v.clearColor) {
        gl.ClearColor(v.background.r, v.background.g, v.background.b, 1);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        gl.Clear(GL_DEPTH_BUFFER_BIT);
    }
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.FrontFace(frontFaceOf(v.viewProjection));

    for (int textured = 0; textured < 2; ++textured)
        for (int shadowed = 0; shadowed < 2; ++shadowed) {
            const MeshProgram& p = meshPrograms[textured][shadowed];
            if (shadowed && int(index) != shadowCamera) continue;
            gl.UseProgram(p.id);
            if (p.texture >= 0) gl.Uniform1i(p.texture, 0);
            if (p.shadowMap >= 0) gl.Uniform1i(p.shadowMap, 1);
            gl.UniformMatrix4fv(p.viewProjection, 1, GL_FALSE, v.viewProjection.data());
            setLighting(p, v);
        }
    drawCalls(cameraCalls[index], false);
    // The sky after the solid meshes, on the far plane: only the pixels they left are shaded.
    if (v.skyCount > 0) {
        gl.DepthMask(GL_FALSE);
        gl.Disable(GL_BLEND);
        gl.UseProgram(quadProgram.id);
        gl.Uniform1i(quadProgram.texture, 0);
        const Mat4 clip = identity4();
        gl.UniformMatrix4fv(quadProgram.matrix, 1, GL_FALSE, clip.data());
        gl.BindTexture(GL_TEXTURE_2D, textures.get(gl, nullptr));
        skyStream.bind(gl);
        drawArrays(GLint(v.skyFirst), GLsizei(v.skyCount));
        gl.Enable(GL_BLEND);
    }
    drawCalls(cameraCalls[index], true);

    // Sprites and 3D text: tested against the meshes, not hiding one another.
    gl.DepthMask(GL_FALSE);
    gl.UseProgram(quadProgram.id);
    gl.Uniform1i(quadProgram.texture, 0);
    gl.UniformMatrix4fv(quadProgram.matrix, 1, GL_FALSE, v.viewProjection.data());
    worldStream.bind(gl);
    drawBatches(list.worldBatches, false, &v.mask);
    gl.Disable(GL_SCISSOR_TEST);
}

void GlRenderer::Impl::drawCalls(CameraCalls range, bool blend) {
    const MeshProgram* used = nullptr;
    bool culling = false;
    gl.DepthMask(GL_TRUE);
    // Solid meshes overwrite: blending would read every pixel back for nothing.
    if (blend)
        gl.Enable(GL_BLEND);
    else
        gl.Disable(GL_BLEND);
    for (std::uint32_t i = range.first; i < range.first + range.count; ++i) {
        const MeshCall& c = calls[i];
        if (c.blend != blend) continue;
        const MeshProgram& p = meshPrograms[c.texture != nullptr][c.shadowed];
        if (used != &p) gl.UseProgram(p.id), used = &p;
        if (c.blend) gl.DepthMask(GL_FALSE);
        setCulling(c.cull, culling);
        if (c.texture) gl.BindTexture(GL_TEXTURE_2D, textures.get(gl, c.textureRef, Wrap::Repeat));
        meshes.draw(gl, c.mesh, c.first, c.count);
        ++stats.draws;
        stats.triangles += std::uint64_t(meshes.triangles(c.mesh)) * c.count;
    }
    setCulling(false, culling);
}

void GlRenderer::Impl::setCulling(bool on, bool& state) {
    if (on == state) return;
    if (on)
        gl.Enable(GL_CULL_FACE);
    else
        gl.Disable(GL_CULL_FACE);
    state = on;
}

void GlRenderer::Impl::drawArrays(GLint first, GLsizei count) {
    gl.DrawArrays(GL_TRIANGLES, first, count);
    ++stats.draws;
    stats.triangles += std::uint64_t(count / 3);
}

void GlRenderer::Impl::drawBatches(const std::vector<Batch>& batches, bool screen,
                                   const LayerMask* mask) {
    const float sx = float(width) / list.screenWidth, sy = float(height) / list.screenHeight;
    bool clipping = !screen;  // a camera's scissor is on for world batches
    for (const Batch& b : batches) {
        if (b.count == 0 || (mask && !mask->draws(b.layer))) continue;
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
        drawArrays(GLint(b.first), GLsizei(b.count));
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
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, r.direct ? 0 : r.frame.fbo);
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
