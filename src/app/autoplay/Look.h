// What the autopilot's pilots all need to look at a level: the ground plane, the screen centre
// of a widget to put a finger on, whether an object is shown, the first component of a kind.
#pragma once

#include <cstdint>
#include <vector>

#include "host/core/Math.h"
#include "host/core/Object.h"
#include "host/core/Ref.h"
#include "host/core/Scene.h"
#include "host/ui/RectTransform.h"

namespace app::autoplay {

inline constexpr float kDegrees = 57.29578f;  // per radian

// A vector laid on the ground (its height dropped).
inline host::Vector3 flat(host::Vector3 v) {
    return {v.x, 0, v.z};
}

inline float flatDistance(host::Vector3 a, host::Vector3 b) {
    return flat(b - a).magnitude();
}

inline bool shown(const host::Ref<host::Object>& o) {
    return o && o->activeInHierarchy();
}

// The screen point at the middle of a widget; false when the object has no RectTransform.
inline bool centreOf(const host::Object& o, host::Vector2& out) {
    const auto* rt = o.getComponent<host::RectTransform>();
    if (!rt) return false;
    const host::Rect r = rt->screenRect();
    out = {r.x + r.width / 2, r.y + r.height / 2};
    return true;
}

// Every component of type T in the scene, live or not, in attach order. The pilots ask every
// frame; the list is gathered again only when the scene's components changed.
template <class T>
const std::vector<T*>& allOf(const host::Scene& scene) {
    static struct {
        const host::Scene* scene = nullptr;
        std::uint64_t version = 0;
        std::vector<T*> list;
    } kept;
    if (kept.scene != &scene || kept.version != scene.componentsVersion()) {
        kept.list.clear();
        for (host::Component* c : scene.componentsInOrder())
            if (auto* t = dynamic_cast<T*>(c)) kept.list.push_back(t);
        kept.scene = &scene;
        kept.version = scene.componentsVersion();
    }
    return kept.list;
}

// The first component of type T in the scene, live or not.
template <class T>
T* firstOf(const host::Scene& scene) {
    const auto& all = allOf<T>(scene);
    return all.empty() ? nullptr : all.front();
}

// The first one that is enabled on an object active in the hierarchy.
template <class T>
T* firstLive(const host::Scene& scene) {
    for (T* t : allOf<T>(scene))
        if (t->isActiveAndEnabled()) return t;
    return nullptr;
}

}  // namespace app::autoplay
