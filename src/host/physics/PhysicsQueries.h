// Queries against the physics library's world: the first collider along a ray, the first
// solid in the way of a moving capsule, and the way out of an overlap. The world, shapes and
// objects come in as the library's own (opaque) handles.
#pragma once

#include "host/core/Math.h"

namespace host {

struct QueryHit {
    float fraction = 1;  // along from..to
    Vector3 point;
    Vector3 normal;
    int colliderId = 0;
    void* object = nullptr;  // the library's collision object
};

namespace physics_query {

// Triggers count when `triggers`; a shape the ray starts inside is not hit, nor the object
// `ignore`, nor characters when `characters` is false, nor anything but scenery (no body, no
// character) when `sceneryOnly`.
bool castRay(void* world, Vector3 from, Vector3 to, bool triggers, QueryHit& hit,
             const void* ignore = nullptr, bool characters = true, bool sceneryOnly = false);
// The capsule `shape` of object `self` swept from..to against solid colliders; surfaces that
// the move leaves are ignored.
bool sweep(void* world, void* shape, void* self, Vector3 from, Vector3 to, QueryHit& hit);
// Where object `self`, centred at `center`, must go to overlap no solid collider.
Vector3 pushOut(void* world, void* self, Vector3 center);

}  // namespace physics_query

}  // namespace host
