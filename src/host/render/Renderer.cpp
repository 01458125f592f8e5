// Bounds of transformed boxes and the scene's visible renderers.
#include "host/render/Renderer.h"

#include "host/core/Scene.h"
#include "host/core/Transform.h"

namespace host {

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
        if (r && r->isVisible() && !r->object().destroyed()) out.push_back(r);
    }
    return out;
}

}  // namespace host
