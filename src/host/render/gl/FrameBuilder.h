// Turns the scene and the frame's GUI pass into a DrawList, on the CPU: the world seen by each
// enabled camera, then the UI canvases, then the GUI draws, then any test ads on screen. The
// builder keeps its working lists between frames, so a steady frame allocates nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/render/font/TextLayout.h"
#include "host/render/gl/DrawList.h"
#include "host/render/gl/ImageGeometry.h"
#include "host/render/gl/Primitives.h"

namespace host {
class Scene;
class Object;
class Camera;
class MeshRenderer;
class SpriteRenderer;
class TextMesh;
class Canvas;
class Graphic;
class Image;
class Text;
class Scrollbar;
struct UiPlacement;
}  // namespace host

namespace host::gl {

// A view from outside the game (the window's free camera): drawn in place of the scene's
// cameras, which go on as before for the game itself.
struct ViewOverride {
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 3000;
};

class FrameBuilder {
  public:
    void setViewOverride(std::optional<ViewOverride> view) { viewOverride_ = view; }
    // Lines of text drawn on top of everything (the window's messages to the designer), in a
    // dark band along the top of the screen; empty: none.
    void setOverlay(const std::vector<std::string>& lines) {
        if (lines != overlay_) overlay_ = lines;
    }

    // `scene` may be null (nothing loaded yet): then only the GUI pass and the ads are drawn.
    // The screen units of UI and GUI are the size the input snapshot reports.
    void build(const Scene* scene, int targetWidth, int targetHeight, DrawList& out);

    // Every mesh shape the builds have met so far.
    const MeshCatalog& meshes() const { return catalog_; }

    // The UI graphics in the order the last build drew them.
    const std::vector<const Graphic*>& uiOrder() const { return uiOrder_; }

    // The object-to-world matrix used for drawing: the transforms up the tree, with the pose
    // of any playing animation on the way added to its object.
    static Mat4 drawMatrix(const Object& object);

  private:
    void buildWorld(const Scene& scene, DrawList& out);
    void addCameras(DrawList& out);
    void addMeshes(DrawList& out);
    void addParticles(const Scene& scene, DrawList& out);
    void addSprites(BatchWriter& w);
    void addTextMeshes(BatchWriter& w);

    void buildUi(const Scene& scene, DrawList& out);
    void visitUi(const Object& o, bool root, bool clip, Rect clipRect, BatchWriter& w);
    void drawImage(const Image& image, const UiPlacement& p, Color tint, BatchWriter& w);
    void drawText(const Text& text, const UiPlacement& p, Color tint, BatchWriter& w);
    void drawScrollbarHandle(const Scrollbar& bar, const UiPlacement& p, BatchWriter& w);

    void buildGui(DrawList& out);
    void buildAds(DrawList& out);
    void buildOverlay(DrawList& out);
    void addOverrideView(DrawList& out);
    // A screen-space label centred in `box` (screen units, y up).
    void label(std::string_view text, float size, Rect box, Color color, BatchWriter& w);
    void box(Rect r, Color color, BatchWriter& w);

    MeshCatalog catalog_;
    std::vector<const Camera*> cameras_;
    std::vector<const MeshRenderer*> meshes_;
    std::vector<std::pair<const SpriteRenderer*, std::uint32_t>> sprites_;
    std::vector<const TextMesh*> texts_;
    std::vector<std::pair<const Canvas*, std::uint32_t>> canvases_;
    std::vector<const Graphic*> uiOrder_;
    std::vector<std::uint32_t> guiOrder_;
    std::vector<ImageVertex> imageVertices_;
    std::vector<font::GlyphQuad> glyphs_;
    font::TextLayout layout_;
    int targetWidth_ = 0, targetHeight_ = 0;
    std::optional<ViewOverride> viewOverride_;
    std::vector<std::string> overlay_;
};

}  // namespace host::gl
