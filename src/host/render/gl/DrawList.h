// What one frame draws, built on the CPU from the scene before any GL call: the cameras with
// their viewports and matrices, the primitive meshes, triangles in world space (sprites, 3D
// text) and triangles in screen space (UI canvas, GUI pass, ad placeholders). Kept from frame to
// frame so that a steady frame reuses its buffers.
#pragma once

#include <cstdint>
#include <vector>

#include "host/core/Math.h"
#include "host/render/MeshRenderer.h"
#include "host/render/Renderer.h"
#include "host/render/Texture.h"
#include "host/render/gl/Mat4.h"

namespace host::gl {

struct QuadVertex {
    float x, y, z;
    float u, v;
    std::uint8_t r, g, b, a;
};

// A run of triangles with one texture (null: plain colour), optionally clipped to a screen
// rectangle (screen units, origin bottom-left).
struct Batch {
    TextureRef texture;
    std::uint32_t first = 0, count = 0;  // vertices
    bool clip = false;
    Rect clipRect;
    Layer layer = Layer::World;  // world batches: which cameras draw it
};

struct MeshDraw {
    PrimitiveShape shape = PrimitiveShape::Cube;
    std::uint32_t mesh = 0;  // in the frame builder's mesh catalog: equal shapes, one mesh
    Mat4 model;
    Mat3 normal;
    Color color;
    Color emissive = Color::black();
    TextureRef texture;
    bool castsShadow = true;
    MeshRenderer::Repeats repeats;  // of the texture across its faces
    Vector3 centre;    // world position: the middle of its bounding sphere, and for sorting
    float radius = 0;  // of the bounding sphere, world units
    Layer layer = Layer::World;
};

struct CameraView {
    int x = 0, y = 0, width = 0, height = 0;  // target pixels, origin bottom-left
    Mat4 viewProjection;
    Vector3 eye;
    Vector3 forward;
    bool orthographic = false;
    Color background;
    bool clearColor = true;  // false: draws over the cameras before it (depth cleared only)
    float farClip = 1000;
    // A perspective camera's pixels across a unit seen from a unit away, for levels of detail.
    float pixelsAtUnitDistance = 0;
    LayerMask mask;
    // The sky gradient behind a perspective camera that clears the screen: its triangles in
    // DrawList::skyVertices (clip space), and the horizon colour that distance fades to.
    std::uint32_t skyFirst = 0, skyCount = 0;
    Color horizon;
};

struct DrawList {
    int targetWidth = 0, targetHeight = 0;
    std::vector<CameraView> cameras;
    std::vector<MeshDraw> opaque;
    std::vector<MeshDraw> transparent;  // colour alpha below 1
    std::vector<QuadVertex> worldVertices;
    std::vector<Batch> worldBatches;
    std::vector<QuadVertex> skyVertices;
    // Screen triangles are in screen units (the size behaviours read), origin bottom-left.
    float screenWidth = 0, screenHeight = 0;
    std::vector<QuadVertex> screenVertices;
    std::vector<Batch> screenBatches;

    void clear() {
        cameras.clear();
        opaque.clear();
        transparent.clear();
        worldVertices.clear();
        worldBatches.clear();
        skyVertices.clear();
        screenVertices.clear();
        screenBatches.clear();
    }
};

// Appends triangles to a vertex list and its batches, starting a new batch only when the
// texture or the clip changes.
class BatchWriter {
  public:
    BatchWriter(std::vector<QuadVertex>& vertices, std::vector<Batch>& batches)
        : vertices_(vertices), batches_(batches) {}

    void setClip(bool clip, Rect r = {}) {
        clip_ = clip;
        clipRect_ = r;
    }
    void setLayer(Layer l) { layer_ = l; }
    bool clip() const { return clip_; }
    Rect clipRect() const { return clipRect_; }

    // Readies a batch for `texture` and returns where the next vertex goes.
    void begin(const TextureRef& texture) {
        if (!batches_.empty()) {
            Batch& b = batches_.back();
            if (b.texture == texture && b.clip == clip_ && b.layer == layer_ &&
                (!clip_ || b.clipRect == clipRect_))
                return;
            if (b.count == 0) {
                b.texture = texture, b.clip = clip_, b.clipRect = clipRect_, b.layer = layer_;
                return;
            }
        }
        Batch b;
        b.texture = texture;
        b.first = static_cast<std::uint32_t>(vertices_.size());
        b.clip = clip_;
        b.clipRect = clipRect_;
        b.layer = layer_;
        batches_.push_back(std::move(b));
    }
    void vertex(Vector3 p, float u, float v, const std::uint8_t rgba[4]) {
        vertices_.push_back({p.x, p.y, p.z, u, v, rgba[0], rgba[1], rgba[2], rgba[3]});
        ++batches_.back().count;
    }
    // Two triangles: a b c, a c d.
    void quad(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c, const QuadVertex& d) {
        vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
        batches_.back().count += 6;
    }

  private:
    std::vector<QuadVertex>& vertices_;
    std::vector<Batch>& batches_;
    bool clip_ = false;
    Rect clipRect_;
    Layer layer_ = Layer::World;
};

inline void toBytes(Color c, std::uint8_t out[4]) {
    const auto b = [](float v) { return static_cast<std::uint8_t>(clamp01(v) * 255.0f + 0.5f); };
    out[0] = b(c.r), out[1] = b(c.g), out[2] = b(c.b), out[3] = b(c.a);
}

}  // namespace host::gl
