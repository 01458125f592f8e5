// Road dressing: the road's own frame in metres, its surface, and the pavement and kerb
// stretches between the roads that cross it.
#include "host/render/RoadSides.h"

#include <algorithm>
#include <cmath>

#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/core/SceneFault.h"
#include "host/render/MeshRenderer.h"

namespace host {

HOST_REGISTER_COMPONENT(RoadSides, "RoadSides");

void RoadSides::bind(Binder<RoadSides>& b) {
    b.field("surface", &RoadSides::surface)
        .field("pavement", &RoadSides::pavement)
        .field("kerb", &RoadSides::kerb)
        .field("junction", &RoadSides::junction)
        .field("pavementWidth", &RoadSides::pavementWidth)
        .field("pavementHeight", &RoadSides::pavementHeight)
        .field("kerbWidth", &RoadSides::kerbWidth)
        .field("kerbHeight", &RoadSides::kerbHeight);
}

namespace {

constexpr float kShortest = 0.5f;  // metres: shorter stretches of pavement are left out

// The frame under the road that is 1 m to a unit with z along the road's length: the road's
// scale undone, turned a quarter about y when the road runs along x.
struct RoadFrame {
    bool alongX = false;
    float length = 0, width = 0, height = 0;
};

RoadFrame frameOf(const Transform& road) {
    const Vector3 s = road.lossyScale();
    RoadFrame f;
    f.alongX = std::fabs(s.x) > std::fabs(s.z);
    f.length = std::fabs(f.alongX ? s.x : s.z);
    f.width = std::fabs(f.alongX ? s.z : s.x);
    f.height = std::fabs(s.y);
    return f;
}

void fitUnder(Object& frame, Object& road, const RoadFrame& f) {
    const Vector3 s = road.transform().localScale();
    // A quarter turn maps the frame's x to the road's z: each axis undoes the one it lands on.
    frame.transform().setLocalRotation(f.alongX ? Quaternion::euler({0, 90, 0})
                                                : Quaternion::identity());
    frame.transform().setLocalScale(f.alongX ? Vector3{1 / s.z, 1 / s.y, 1 / s.x}
                                             : Vector3{1 / s.x, 1 / s.y, 1 / s.z});
}

}  // namespace

std::vector<RoadSides::Span> RoadSides::subtract(Span whole, std::vector<Span> cuts,
                                                 float shortest) {
    std::sort(cuts.begin(), cuts.end(), [](Span a, Span b) { return a.from < b.from; });
    std::vector<Span> left;
    float at = whole.from;
    for (const Span c : cuts) {
        if (c.to <= at || c.from >= whole.to) continue;
        if (c.from - at >= shortest) left.push_back({at, c.from});
        at = std::max(at, c.to);
    }
    if (whole.to - at >= shortest) left.push_back({at, whole.to});
    return left;
}

void RoadSides::Awake() {
    Object& road = object();
    const RoadFrame f = frameOf(road.transform());
    if (f.length <= 0 || f.width <= 0 || f.height <= 0) return;
    Object& frame = scene().createObject("sides", &road);
    fitUnder(frame, road, f);
    if (Object* s = surface.get()) {
        s->transform().setParent(&frame.transform(), false);
        s->transform().setLocalPosition({0, 0, 0});
        s->transform().setLocalRotation(Quaternion::identity());
        s->transform().setLocalScale({f.width, f.height, f.length});
    }
    laySide(frame, -1, f.width, f.length);
    laySide(frame, 1, f.width, f.length);
    layJunctions(frame, f.width, f.length, f.height);
}

// Over the square where a road placed earlier crosses this one, a little above both surfaces.
constexpr float kJunctionLift = 0.006f;  // metres: far enough for the depth test at 150 m
void RoadSides::layJunctions(Object& frame, float roadWidth, float length, float height) {
    Object* pattern = junction.get();
    if (!pattern) return;
    const Transform& ft = frame.transform();
    for (Component* c : scene().componentsInOrder()) {
        auto* other = dynamic_cast<RoadSides*>(c);
        if (!other) continue;
        if (other == this) break;
        const Transform& ot = other->transform();
        float lo[2] = {-0.5f * roadWidth, -0.5f * length},
              hi[2] = {0.5f * roadWidth, 0.5f * length};
        float olo[2] = {1e30f, 1e30f}, ohi[2] = {-1e30f, -1e30f};
        for (float cx : {-0.5f, 0.5f})
            for (float cz : {-0.5f, 0.5f}) {
                const Vector3 p = ft.inverseTransformPoint(ot.transformPoint({cx, 0, cz}));
                olo[0] = std::min(olo[0], p.x), ohi[0] = std::max(ohi[0], p.x);
                olo[1] = std::min(olo[1], p.z), ohi[1] = std::max(ohi[1], p.z);
            }
        for (int k = 0; k < 2; ++k)
            lo[k] = std::max(lo[k], olo[k]), hi[k] = std::min(hi[k], ohi[k]);
        if (hi[0] <= lo[0] || hi[1] <= lo[1]) continue;
        Object& o = scene().instantiate(*pattern, ft.position(), ft.rotation(), &frame);
        const Vector3 centre{0.5f * (lo[0] + hi[0]), 0, 0.5f * (lo[1] + hi[1])};
        o.transform().setLocalRotation(Quaternion::identity());
        const auto* look = o.getComponent<MeshRenderer>();
        if (look && look->shape == PrimitiveShape::Plane) {
            // A plane (10 m square) just above the surfaces: with no sides, nothing of the patch
            // shows edge-on as a broken dark line where the roads meet it.
            o.transform().setLocalPosition({centre.x, 0.5f * height + kJunctionLift, centre.z});
            o.transform().setLocalScale({(hi[0] - lo[0]) / 10, 1, (hi[1] - lo[1]) / 10});
        } else {
            o.transform().setLocalPosition({centre.x, kJunctionLift, centre.z});
            o.transform().setLocalScale({hi[0] - lo[0], height, hi[1] - lo[1]});
        }
        o.setActive(true);
    }
}

void RoadSides::laySide(Object& frame, float side, float roadWidth, float length) {
    const Transform& ft = frame.transform();
    const float edge = 0.5f * roadWidth;
    const float inner = edge, outer = edge + pavementWidth;
    // Where each other road (and, for roads placed before this one, its pavements) covers this
    // side: the pavements of the first road run on round the corner, the later ones stop there.
    std::vector<Span> kerbCuts, pavementCuts;
    bool before = true;
    for (Component* c : scene().componentsInOrder()) {
        auto* other = dynamic_cast<RoadSides*>(c);
        if (!other) continue;
        if (other == this) {
            before = false;
            continue;
        }
        const Transform& ot = other->transform();
        const float reach = before ? other->pavementWidth : 0.0f;
        const Vector3 s = ot.lossyScale();
        const float grow[2] = {reach / std::max(std::fabs(s.x), 1e-6f),
                               reach / std::max(std::fabs(s.z), 1e-6f)};
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};  // across (x) and along (z)
        for (float cx : {-0.5f - grow[0], 0.5f + grow[0]})
            for (float cz : {-0.5f - grow[1], 0.5f + grow[1]}) {
                const Vector3 p = ft.inverseTransformPoint(ot.transformPoint({cx, 0, cz}));
                lo[0] = std::min(lo[0], p.x), hi[0] = std::max(hi[0], p.x);
                lo[1] = std::min(lo[1], p.z), hi[1] = std::max(hi[1], p.z);
            }
        const float a = side < 0 ? -outer : inner, b = side < 0 ? -inner : outer;
        if (hi[0] <= a || lo[0] >= b) continue;  // does not reach this side
        pavementCuts.push_back({lo[1], hi[1]});
        if (reach == 0) {
            kerbCuts.push_back({lo[1], hi[1]});
        } else {
            // The kerb stops at the road itself, not at its pavement.
            const Vector3 p0 = ft.inverseTransformPoint(ot.transformPoint({-0.5f, 0, -0.5f}));
            const Vector3 p1 = ft.inverseTransformPoint(ot.transformPoint({0.5f, 0, 0.5f}));
            kerbCuts.push_back({std::min(p0.z, p1.z), std::max(p0.z, p1.z)});
        }
    }
    const Span whole{-0.5f * length, 0.5f * length};
    auto lay = [&](Object* pattern, const std::vector<Span>& cuts, float near, float far,
                   float height) {
        if (!pattern) return;
        const float across = side * 0.5f * (near + far);
        for (const Span piece : subtract(whole, cuts, kShortest)) {
            Object& o = scene().instantiate(*pattern, ft.position(), ft.rotation(), &frame);
            o.transform().setLocalPosition({across, 0.5f * height, 0.5f * (piece.from + piece.to)});
            o.transform().setLocalRotation(Quaternion::identity());
            o.transform().setLocalScale({far - near, height, piece.to - piece.from});
            o.setActive(true);
        }
    };
    lay(pavement.get(), pavementCuts, inner + kerbWidth, outer, pavementHeight);
    lay(kerb.get(), kerbCuts, inner, inner + kerbWidth, kerbHeight);
}

}  // namespace host
