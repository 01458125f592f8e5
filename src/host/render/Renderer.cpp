// Bounds of transformed boxes and the scene's visible renderers.
#include "host/render/Renderer.h"

#include <nlohmann/json.hpp>

#include "host/core/Scene.h"
#include "host/core/Transform.h"

namespace host {

// Computes the world box of a transformed local box, collects a scene's visible renderers, and
// converts layer masks to and from JSON. The box is found by carrying all eight corners through
// the transform and taking the extremes, since after a rotation the images of lo and hi alone need
// not bound it.
Bounds Bounds::around(const Transform& t, Vector3 lo, Vector3 hi) {
    Vector3 mn, mx;
    for (int i = 0; i < 8; ++i) {
        Vector3 local{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        Vector3 w = t.transformPoint(local);
        if (i == 0) {
            mn = mx = w;
            continue;
        }
        mn = {std::min(mn.x, w.x), std::min(mn.y, w.y), std::min(mn.z, w.z)};
        mx = {std::max(mx.x, w.x), std::max(mx.y, w.y), std::max(mx.z, w.z)};
    }
    return {(mn + mx) * 0.5f, mx - mn};
}

std::vector<Renderer*> visibleRenderers(const Scene& scene) {
    std::vector<Renderer*> out;
    for (Component* c : scene.componentsInOrder()) {
        auto* r = dynamic_cast<Renderer*>(c);
        // The cast gives null for components that are not renderers.
        if (r && r->isVisible() && !r->object().destroyed()) out.push_back(r);
    }
    return out;
}

bool FieldCodec<LayerMask>::read(LayerMask& out, const Json& v, FieldContext&, std::string& err) {
    if (v.is_string() && v.get<std::string>() == "everything") return out = {}, true;
    if (!v.is_array()) return err = "expected " + kind(), false;
    // Both layers start off, unlike the struct's defaults, so an empty list gives a mask that
    // draws nothing. out is assigned only once the whole list has proved valid.
    LayerMask m{false, false};
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Json& e = v[i];
        const std::string name = e.is_string() ? e.get<std::string>() : "";
        if (name == "world")
            m.world = true;
        else if (name == "ui")
            m.ui = true;
        else
            return err = "/" + std::to_string(i) + ": expected \"world\" or \"ui\"", false;
    }
    out = m;
    return true;
}

void FieldCodec<LayerMask>::write(LayerMask m, Json& out) {
    if (m.world && m.ui) {
        out = "everything";
        return;
    }
    out = Json::array();
    if (m.world) out.push_back("world");
    if (m.ui) out.push_back("ui");
}

}  // namespace host
