// The world part of the frame: cameras with their viewports, primitive meshes, sprites and 3D
// text, read from the scene's live components.
#include <algorithm>
#include <cmath>

#include "host/anim/Animation.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"
#include "host/render/Camera.h"
#include "host/render/MeshRenderer.h"
#include "host/render/ParticleEmitter.h"
#include "host/render/SpriteRenderer.h"
#include "host/render/TextMesh.h"
#include "host/render/font/Font.h"
#include "host/render/gl/FrameBuilder.h"
#include "host/ui/Canvas.h"

namespace host::gl {

namespace {

bool live(const Component& c) {
    return c.isActiveAndEnabled() && !c.object().destroyed();
}

// "auto" is the UI layer under a canvas, the world's elsewhere.
Layer layerOf(const Renderer& r) {
    if (r.layer != Layer::Auto) return r.layer;
    for (const Transform* t = &r.transform(); t; t = t->parent())
        if (t->object().getComponent<Canvas>()) return Layer::Ui;
    return Layer::World;
}

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// The sky behind the camera that shows the world: the background colour, paler towards the
// horizon the brighter it is (a black background stays black), deepened towards the zenith. A
// grid in clip space, coloured by how high each point looks.
void addSky(const Camera& cam, float aspect, CameraView& v, std::vector<QuadVertex>& out) {
    constexpr int kColumns = 4, kRows = 16;
    const Color bg = cam.backgroundColor;
    const Color zenith = mix(bg, {bg.r * 0.55f, bg.g * 0.7f, bg.b * 0.95f, 1}, 0.8f);
    v.horizon = mix(bg, Color::white(), 0.45f * std::max({bg.r, bg.g, bg.b}));
    const auto view = cam.viewMatrix();
    const Vector3 right{view[0], view[4], view[8]}, up{view[1], view[5], view[9]};
    const float ty = std::tan(std::clamp(cam.fieldOfView, 0.01f, 179.0f) * kDeg2Rad / 2);
    const float tx = ty * aspect;
    auto at = [&](int i, int j) {
        const float x = -1 + 2 * float(i) / kColumns, y = -1 + 2 * float(j) / kRows;
        const Vector3 d = v.forward + right * (x * tx) + up * (y * ty);
        const float height = d.y / std::max(d.magnitude(), 1e-6f);
        const Color c = height <= 0 ? v.horizon : mix(v.horizon, zenith, std::sqrt(height));
        std::uint8_t rgba[4];
        toBytes(c, rgba);
        return QuadVertex{x, y, 1, 0, 0, rgba[0], rgba[1], rgba[2], rgba[3]};
    };
    v.skyFirst = std::uint32_t(out.size());
    for (int j = 0; j < kRows; ++j)
        for (int i = 0; i < kColumns; ++i) {
            const QuadVertex a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            out.insert(out.end(), {a, b, c, a, c, d});
        }
    v.skyCount = std::uint32_t(out.size()) - v.skyFirst;
}

}  // namespace

namespace {

// The draw matrix of `object`, and the nearest animation player on it or above it: a limb of
// that player swings by the player's clips.
Mat4 posedMatrix(const Object& object, const Animation*& player) {
    const Transform& t = object.transform();
    Vector3 position = t.localPosition();
    Quaternion rotation = t.localRotation();
    Mat4 parentMatrix = identity4();
    player = nullptr;
    if (const Transform* parent = t.parent()) parentMatrix = posedMatrix(parent->object(), player);
    if (player && player->isActiveAndEnabled()) {
        // A limb turns in its parent's axes about its pivot, which stays where it was.
        Vector3 pivot;
        const Vector3 swing = player->limbSwing(object, &pivot);
        if (swing != Vector3{}) {
            const Vector3 s = t.localScale();
            const Vector3 at =
                position + rotation * Vector3{pivot.x * s.x, pivot.y * s.y, pivot.z * s.z};
            const Quaternion turn = Quaternion::euler(swing);
            position = at + turn * (position - at);
            rotation = turn * rotation;
        }
    }
    for (const auto& c : object.components()) {
        const auto* anim = dynamic_cast<const Animation*>(c.get());
        if (!anim || !anim->isActiveAndEnabled()) continue;
        const Pose pose = anim->pose();
        position += pose.offset;
        rotation = rotation * Quaternion::euler(pose.euler);
        player = anim;
        break;
    }
    const Mat4 local = fromTrs(position, rotation, t.localScale());
    return t.parent() ? multiply(parentMatrix, local) : local;
}

}  // namespace

Mat4 FrameBuilder::drawMatrix(const Object& object) {
    const Animation* player = nullptr;
    return posedMatrix(object, player);
}

void FrameBuilder::buildWorld(const Scene& scene, DrawList& out) {
    cameras_.clear();
    meshes_.clear();
    sprites_.clear();
    texts_.clear();
    std::uint32_t index = 0;
    for (const Component* c : scene.componentsInOrder()) {
        ++index;
        if (!live(*c)) continue;
        if (const auto* cam = dynamic_cast<const Camera*>(c))
            cameras_.push_back(cam);
        else if (const auto* mesh = dynamic_cast<const MeshRenderer*>(c))
            meshes_.push_back(mesh);
        else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(c))
            sprites_.emplace_back(sprite, index);
        else if (const auto* text = dynamic_cast<const TextMesh*>(c))
            texts_.push_back(text);
    }
    addCameras(out);
    if (out.cameras.empty()) return;
    addMeshes(out);
    addParticles(scene, out);
    BatchWriter w(out.worldVertices, out.worldBatches);
    addSprites(w);
    addTextMeshes(w);
}

// One full-screen view with the first scene camera's background, the camera formulas of
// Camera::viewMatrix and projectionMatrix applied to the override's pose.
void FrameBuilder::addOverrideView(DrawList& out) {
    const ViewOverride& o = *viewOverride_;
    CameraView v;
    v.width = targetWidth_, v.height = targetHeight_;
    if (v.width <= 0 || v.height <= 0) return;
    const Quaternion inv = o.rotation.inverse();
    const Vector3 x = inv * Vector3::right(), y = inv * Vector3::up(), z = inv * Vector3::forward();
    const Vector3 p = inv * -o.position;
    const Mat4 view{x.x, x.y, -x.z, 0, y.x, y.y, -y.z, 0, z.x, z.y, -z.z, 0, p.x, p.y, -p.z, 1};
    const float n = o.nearClipPlane, f = std::max(o.farClipPlane, n + 1e-3f);
    const float focal = 1.0f / std::tan(o.fieldOfView * 0.5f * 3.14159265f / 180.0f);
    Mat4 projection{};
    projection[5] = focal;
    projection[0] = focal * float(v.height) / float(v.width);
    projection[10] = -(f + n) / (f - n);
    projection[11] = -1;
    projection[14] = -2 * f * n / (f - n);
    v.viewProjection = multiply(projection, view);
    v.pixelsAtUnitDistance = focal * float(v.height) / 2;
    v.eye = o.position;
    v.forward = o.rotation * Vector3::forward();
    if (!cameras_.empty()) v.background = cameras_.front()->backgroundColor;
    v.clearColor = true;
    out.cameras.push_back(v);
}

void FrameBuilder::addCameras(DrawList& out) {
    // By depth, ties in attach order (an insertion sort: few cameras, and no allocation).
    for (std::size_t i = 1; i < cameras_.size(); ++i)
        for (std::size_t j = i; j > 0 && cameras_[j - 1]->depth > cameras_[j]->depth; --j)
            std::swap(cameras_[j - 1], cameras_[j]);
    if (viewOverride_) return addOverrideView(out);
    const float tw = float(targetWidth_), th = float(targetHeight_);
    for (const Camera* cam : cameras_) {
        const ViewportRect& r = cam->rect;
        const float x0 = std::clamp(r.x, 0.0f, 1.0f), y0 = std::clamp(r.y, 0.0f, 1.0f);
        const float x1 = std::clamp(r.x + r.width, 0.0f, 1.0f);
        const float y1 = std::clamp(r.y + r.height, 0.0f, 1.0f);
        CameraView v;
        v.x = int(std::lround(x0 * tw)), v.y = int(std::lround(y0 * th));
        v.width = int(std::lround(x1 * tw)) - v.x, v.height = int(std::lround(y1 * th)) - v.y;
        if (v.width <= 0 || v.height <= 0) continue;
        Mat4 projection = cam->projectionMatrix();
        // The camera's aspect comes from the screen size behaviours read; draw with the
        // viewport's own so that nothing stretches if the two differ.
        projection[0] = projection[5] * float(v.height) / float(v.width);
        v.viewProjection = multiply(projection, cam->viewMatrix());
        v.pixelsAtUnitDistance = projection[5] * float(v.height) / 2;
        v.eye = cam->transform().position();
        v.forward = cam->transform().forward();
        v.orthographic = cam->orthographic;
        v.background = cam->backgroundColor;
        // The first camera clears the screen; later full-screen ones draw over it (as a
        // controls camera over the driving view), later inset ones (a mirror) clear their box.
        const bool fullScreen =
            v.x == 0 && v.y == 0 && v.width == targetWidth_ && v.height == targetHeight_;
        v.clearColor = out.cameras.empty() || !fullScreen;
        v.farClip = cam->farClipPlane;
        v.mask = cam->cullingMask;
        v.horizon = v.background;
        if (out.cameras.empty() && !v.orthographic)
            addSky(*cam, float(v.width) / float(v.height), v, out.skyVertices);
        out.cameras.push_back(v);
    }
}

void FrameBuilder::addMeshes(DrawList& out) {
    for (const MeshRenderer* m : meshes_) {
        MeshDraw d;
        d.shape = m->shape;
        d.mesh = catalog_.meshOf(*m);
        if (catalog_.geometry(d.mesh).indices.empty()) continue;  // an outline that is not one
        d.model = drawMatrix(m->object());
        d.normal = normalMatrix(d.model);
        d.color = m->color;
        d.emissive = m->emissiveAt(time().timeSinceLevelLoad);
        d.texture = m->texture;
        d.centre = transformPoint(d.model, catalog_.centre(d.mesh));
        const float sx =
            std::sqrt(d.model[0] * d.model[0] + d.model[1] * d.model[1] + d.model[2] * d.model[2]);
        const float sy =
            std::sqrt(d.model[4] * d.model[4] + d.model[5] * d.model[5] + d.model[6] * d.model[6]);
        const float sz = std::sqrt(d.model[8] * d.model[8] + d.model[9] * d.model[9] +
                                   d.model[10] * d.model[10]);
        d.radius = catalog_.radius(d.mesh) * std::max({sx, sy, sz});
        if (m->texture) d.repeats = m->textureRepeats({sx, sy, sz});
        d.layer = layerOf(*m);
        (m->color.a < 1 ? out.transparent : out.opaque).push_back(std::move(d));
    }
}

// Each particle a small mesh among the solid ones, so that it joins their instanced draws;
// they fade by shrinking, cast no shadow, and glow by their share of light.
void FrameBuilder::addParticles(const Scene& scene, DrawList& out) {
    for (const Particle& p : particlesOf(scene)) {
        const float size = particleSize(p);
        if (!(size > 0)) continue;
        MeshDraw d;
        d.shape = p.look.shape;
        ShapeKey key;  // a generated shape at its default size
        key.shape = p.look.shape;
        d.mesh = catalog_.meshOf(key);
        if (catalog_.geometry(d.mesh).indices.empty()) continue;
        d.model = fromTrs(p.position, Quaternion::identity(), {size, size, size});
        d.normal = normalMatrix(d.model);
        const Color c = particleColor(p);
        d.color = {c.r, c.g, c.b, 1};
        d.emissive = {c.r * p.look.glow, c.g * p.look.glow, c.b * p.look.glow, 1};
        d.castsShadow = false;
        d.centre = transformPoint(d.model, catalog_.centre(d.mesh));
        d.radius = catalog_.radius(d.mesh) * size;
        d.layer = Layer::World;
        out.opaque.push_back(std::move(d));
    }
}

void FrameBuilder::addSprites(BatchWriter& w) {
    std::sort(sprites_.begin(), sprites_.end(), [](const auto& a, const auto& b) {
        if (a.first->sortingOrder != b.first->sortingOrder)
            return a.first->sortingOrder < b.first->sortingOrder;
        return a.second < b.second;
    });
    for (const auto& [s, index] : sprites_) {
        if (!s->sprite) continue;
        const Vector2 size = s->sprite->size(), pivot = s->sprite->pivot;
        const float l = -pivot.x * size.x, r = (1 - pivot.x) * size.x;
        const float b = -pivot.y * size.y, t = (1 - pivot.y) * size.y;
        const float fx = s->flipX ? -1.0f : 1.0f, fy = s->flipY ? -1.0f : 1.0f;
        const Mat4 m = drawMatrix(s->object());
        std::uint8_t rgba[4];
        toBytes(s->color, rgba);
        auto v = [&](float x, float y, float u, float tv) {
            const Vector3 p = transformPoint(m, {x * fx, y * fy, 0});
            return QuadVertex{p.x, p.y, p.z, u, tv, rgba[0], rgba[1], rgba[2], rgba[3]};
        };
        w.setLayer(layerOf(*s));
        w.begin(s->sprite->texture);
        w.quad(v(l, b, 0, 1), v(r, b, 1, 1), v(r, t, 1, 0), v(l, t, 0, 0));
    }
}

void FrameBuilder::addTextMeshes(BatchWriter& w) {
    if (texts_.empty()) return;
    const font::Font& f = font::Font::standard();
    for (const TextMesh* t : texts_) {
        if (t->text.empty()) continue;
        font::TextStyle style;
        style.size = t->lineHeight() / f.lineHeight();
        style.lineSpacing = t->lineSpacing;
        style.anchor = anchorFraction(t->anchor);
        style.align = t->alignment == TextAlignment::Left     ? 0.0f
                      : t->alignment == TextAlignment::Center ? 0.5f
                                                              : 1.0f;
        glyphs_.clear();
        layout_.layout(f, t->text, style, {}, glyphs_);
        const Mat4 m = drawMatrix(t->object());
        std::uint8_t rgba[4];
        toBytes(t->color, rgba);
        w.setLayer(layerOf(*t));
        w.begin(f.atlas());
        for (const font::GlyphQuad& q : glyphs_) {
            auto v = [&](float x, float y, float u, float tv) {
                const Vector3 p = transformPoint(m, {x, y, 0});
                return QuadVertex{p.x, p.y, p.z, u, tv, rgba[0], rgba[1], rgba[2], rgba[3]};
            };
            w.quad(v(q.x0, q.y0, q.u0, q.v1), v(q.x1, q.y0, q.u1, q.v1), v(q.x1, q.y1, q.u1, q.v0),
                   v(q.x0, q.y1, q.u0, q.v0));
        }
    }
}

}  // namespace host::gl
