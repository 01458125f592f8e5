// Scene-level physics queries for game code.
#include "host/physics/Physics.h"

#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/physics/PhysicsWorld.h"

namespace host {

// Forwards scene-level queries to the scene's PhysicsWorld. The raycast overloads all end in the
// one that takes a Ray, where a scene without a world counts as a miss.
Object* RaycastHit::object() const {
    return collider ? &collider->object() : nullptr;
}

bool Physics::raycast(Scene& scene, const Ray& ray, RaycastHit& hit, float maxDistance,
                      QueryTriggers triggers, QueryColliders colliders) {
    PhysicsWorld* w = PhysicsWorld::find(scene);
    if (!w) {
        // Resets the caller's record, so that a hit left from an earlier cast does not survive a
        // miss.
        hit = RaycastHit{};
        return false;
    }
    return w->raycast(ray, maxDistance, triggers, colliders, hit);
}

bool Physics::raycast(Scene& scene, Vector3 origin, Vector3 direction, RaycastHit& hit,
                      float maxDistance, QueryTriggers triggers, QueryColliders colliders) {
    return raycast(scene, Ray(origin, direction), hit, maxDistance, triggers, colliders);
}

bool Physics::raycast(Scene& scene, Vector3 origin, Vector3 direction, float maxDistance,
                      QueryTriggers triggers, QueryColliders colliders) {
    // For callers that need only yes or no; the shared overload still needs a record to write to.
    RaycastHit ignored;
    return raycast(scene, Ray(origin, direction), ignored, maxDistance, triggers, colliders);
}

Vector3 Physics::gravity(Scene& scene) {
    return PhysicsWorld::of(scene).gravity();
}

void Physics::setGravity(Scene& scene, Vector3 g) {
    PhysicsWorld::of(scene).setGravity(g);
}

}  // namespace host
