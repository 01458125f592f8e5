// Colliders: the shapes that physics sees. A collider on an object with a Rigidbody, or under
// one in the hierarchy, moves with that body (the nearest Rigidbody above it); any other
// collider is static ground or scenery. A trigger collider reports overlaps and is not solid.
#pragma once

#include <vector>

#include "host/core/Component.h"
#include "host/core/FieldCodec.h"
#include "host/core/Math.h"

namespace host {

class Rigidbody;
template <class T>
class Binder;

// What a collider looks like to the physics world, in the collider's own (unscaled) units.
struct ColliderShape {
    enum class Kind { None, Box, Sphere, Capsule, Mesh, Terrain };
    Kind kind = Kind::None;
    Vector3 size;       // box edges
    float radius = 0;   // sphere, capsule
    float height = 0;   // capsule end to end
    int direction = 1;  // capsule axis: 0 x, 1 y, 2 z
    // Mesh and terrain data are read when the collider joins the world.
    const std::vector<Vector3>* vertices = nullptr;
    const std::vector<int>* triangles = nullptr;
    bool convex = false;
    const std::vector<float>* heights = nullptr;
    int resolution = 0;  // terrain samples per side

    bool operator==(const ColliderShape& o) const {
        return kind == o.kind && size == o.size && radius == o.radius && height == o.height &&
               direction == o.direction && vertices == o.vertices && triangles == o.triangles &&
               convex == o.convex && heights == o.heights && resolution == o.resolution;
    }
};

class Collider : public Component {
  public:
    bool isTrigger = false;
    Vector3 center;  // offset of the shape from the object's origin, in local axes

    // The nearest enabled Rigidbody on this object or above it, or null for a static collider.
    Rigidbody* attachedRigidbody() const;

    virtual ColliderShape shape() const = 0;
    // Whether shape() would equal `s`; physics asks it of every collider every step.
    virtual bool hasShape(const ColliderShape& s) const { return shape() == s; }
    // Stable for the life of the component; physics orders its events by it.
    int physicsId() const { return physicsId_; }

  protected:
    void onActivated() override;
    void onDeactivated() override;

  private:
    friend class PhysicsWorld;
    int physicsId_ = 0;
};

class BoxCollider : public Collider {
  public:
    Vector3 size{1, 1, 1};
    ColliderShape shape() const override;
    bool hasShape(const ColliderShape& s) const override {
        return s.kind == ColliderShape::Kind::Box && s.size == size;
    }
    static void bind(Binder<BoxCollider>& b);
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;
    ColliderShape shape() const override;
    bool hasShape(const ColliderShape& s) const override {
        return s.kind == ColliderShape::Kind::Sphere && s.radius == radius;
    }
    static void bind(Binder<SphereCollider>& b);
};

class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;  // 0 x, 1 y, 2 z
    ColliderShape shape() const override;
    bool hasShape(const ColliderShape& s) const override {
        return s.kind == ColliderShape::Kind::Capsule && s.radius == radius &&
               s.height == height && s.direction == direction;
    }
    static void bind(Binder<CapsuleCollider>& b);
};

// A triangle mesh. Static ground and scenery take it as it is; on a moving body (or with
// `convex`) it stands in as the convex hull of its vertices.
class MeshCollider : public Collider {
  public:
    std::vector<Vector3> vertices;
    std::vector<int> triangles;  // three vertex indices per triangle
    bool convex = false;
    ColliderShape shape() const override;
    static void bind(Binder<MeshCollider>& b);
};

// Static height-field ground: `resolution` x `resolution` heights (row by row along z, each
// row along x), spanning size.x by size.z from the object's origin, scaled by size.y.
class TerrainCollider : public Collider {
  public:
    Vector3 size{100, 1, 100};
    int resolution = 2;
    std::vector<float> heights;
    ColliderShape shape() const override;
    static void bind(Binder<TerrainCollider>& b);
};

}  // namespace host
