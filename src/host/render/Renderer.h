// What every drawn component shares: a tint, visibility, and world-space bounds. The window back
// end draws the visible renderers of a scene; headless runs keep only their state.
#pragma once

#include <vector>

#include "host/core/Component.h"
#include "host/core/EnumCodec.h"
#include "host/core/FieldCodec.h"
#include "host/core/Math.h"

namespace host {

class Scene;
class Transform;

// An axis-aligned box in world space.
struct Bounds {
    Vector3 center;
    Vector3 size;
    Vector3 extents() const { return size * 0.5f; }
    Vector3 min() const { return center - extents(); }
    Vector3 max() const { return center + extents(); }
    bool contains(Vector3 p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z &&
               p.z <= hi.z;
    }
    // The world box around a local box [lo, hi] carried by `t`.
    static Bounds around(const Transform& t, Vector3 lo, Vector3 hi);
};

// Which cameras draw a renderer: the world's or the HUD's. "auto" (the default) is the UI
// layer for a renderer under a canvas and the world layer otherwise.
enum class Layer { Auto, World, Ui };

inline constexpr EnumNames<Layer, 3> kLayerNames{{
    {Layer::Auto, "auto"},
    {Layer::World, "world"},
    {Layer::Ui, "ui"},
}};

template <>
struct FieldCodec<Layer> : EnumCodec<Layer, kLayerNames> {};

// The layers a camera draws: "everything" (the default) or a list of layer names.
struct LayerMask {
    bool world = true, ui = true;
    bool draws(Layer l) const { return l == Layer::Ui ? ui : world; }
    bool operator==(const LayerMask&) const = default;
};

template <>
struct FieldCodec<LayerMask> : PlainCodec<LayerMask> {
    static std::string kind() { return "\"everything\" or a list of \"world\" and \"ui\""; }
    static bool read(LayerMask& out, const Json& v, FieldContext&, std::string& err);
    static void write(LayerMask m, Json& out);
};

class Renderer : public Component {
  public:
    Color color = Color::white();
    Layer layer = Layer::Auto;

    // Drawn this frame: enabled, on an object active in hierarchy.
    bool isVisible() const { return isActiveAndEnabled(); }
    virtual Bounds bounds() const = 0;
};

// The renderers of `scene` that are visible, in the order their components were attached.
std::vector<Renderer*> visibleRenderers(const Scene& scene);

}  // namespace host
