// Colliders: joining and leaving the scene's physics world, their shapes, their scene fields.
#include "host/physics/Collider.h"

#include "host/core/Object.h"
#include "host/core/Registry.h"
#include "host/physics/PhysicsWorld.h"
#include "host/physics/Rigidbody.h"

namespace host {

// Asked for every collider at every physics sync: walks the components in place rather than
// collecting them.
Rigidbody* Collider::attachedRigidbody() const {
    // The search starts at the collider's own object, so its own body wins over one higher up. A
    // disabled body is passed over, which lets a collider under a switched-off body join the next
    // enabled one above.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& c : t->object().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled())
                return rb;
    return nullptr;
}

void Collider::onActivated() {
    PhysicsWorld::of(scene()).add(*this);
}

void Collider::onDeactivated() {
    // Without a world there is nothing to leave, hence find() and the null check.
    if (auto* w = PhysicsWorld::find(scene())) w->remove(*this);
}

// Fields a box does not use keep their defaults, so two boxes of equal size compare equal.
// hasShape() tests the same fields without building a shape, so the two must change together.
ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = size;
    return s;
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius;
    return s;
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    // These point at the component's own vectors, so the shape must not outlive it. Comparing
    // shapes compares the addresses, so editing vertices in place does not make them differ.
    s.vertices = &vertices;
    s.triangles = &triangles;
    s.convex = convex;
    return s;
}

ColliderShape TerrainCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Terrain;
    s.size = size;
    // Also a pointer, not a copy. Heights run along x first: at resolution 2, the sample at x 1, z
    // 0 is index 1 and the one at x 0, z 1 is index 2.
    s.heights = &heights;
    s.resolution = resolution;
    return s;
}

// Binds the fields every collider here shares, and returns the binder of the concrete type so that
// the caller can chain its own fields.
template <class T>
static Binder<T>& common(Binder<T>& b) {
    return b.field("isTrigger", &T::isTrigger).field("center", &T::center);
}

void BoxCollider::bind(Binder<BoxCollider>& b) {
    common(b).field("size", &BoxCollider::size);
}

void SphereCollider::bind(Binder<SphereCollider>& b) {
    common(b).field("radius", &SphereCollider::radius);
}

void CapsuleCollider::bind(Binder<CapsuleCollider>& b) {
    common(b)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

void MeshCollider::bind(Binder<MeshCollider>& b) {
    common(b)
        .field("vertices", &MeshCollider::vertices)
        .field("triangles", &MeshCollider::triangles)
        .field("convex", &MeshCollider::convex);
}

void TerrainCollider::bind(Binder<TerrainCollider>& b) {
    common(b)
        .field("size", &TerrainCollider::size)
        .field("resolution", &TerrainCollider::resolution)
        .field("heights", &TerrainCollider::heights);
}

// Collider itself is abstract and has no entry; each concrete type needs its own line.
HOST_REGISTER_COMPONENT(BoxCollider, "BoxCollider");
HOST_REGISTER_COMPONENT(SphereCollider, "SphereCollider");
HOST_REGISTER_COMPONENT(CapsuleCollider, "CapsuleCollider");
HOST_REGISTER_COMPONENT(MeshCollider, "MeshCollider");
HOST_REGISTER_COMPONENT(TerrainCollider, "TerrainCollider");

}  // namespace host
