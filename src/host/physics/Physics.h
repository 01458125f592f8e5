// What game code sees of physics: ray casts, the contact records handed to OnCollisionEnter and
// OnControllerColliderHit, and the components (colliders, rigid bodies, wheels, characters).
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "host/core/Ray.h"
#include "host/core/Ref.h"
#include "host/physics/CharacterController.h"
#include "host/physics/Collider.h"
#include "host/physics/Rigidbody.h"
#include "host/physics/WheelCollider.h"

namespace host {

class Scene;
class Object;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct RaycastHit {
    Ref<Collider> collider;
    Vector3 point;
    Vector3 normal;
    float distance = 0;

    Object* object() const;  // the collider's object
    Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
};

// Whether a query sees trigger colliders; the default does, as the game's ray casts expect.
enum class QueryTriggers { Collide, Ignore };

// Which colliders a query sees: all of them, or only the scenery (colliders with no body and no
// character, standing on their own). Scenery moves rarely, so a scenery query need not bring
// what game code has just moved (the traffic, the bodies) up to date first.
enum class QueryColliders { All, Scenery };

struct ContactPoint {
    Vector3 point;
    Vector3 normal;        // out of the other collider's surface, towards this one
    float separation = 0;  // negative while the shapes overlap
};

// One side's view of a contact that began: the other collider and where they touch.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Object* object = nullptr;        // its object
    Rigidbody* rigidbody = nullptr;  // the body it moves with, if any
    std::string tag;                 // its object's tag
    Vector3 relativeVelocity;        // this body's velocity relative to the other's
    std::vector<ContactPoint> contacts;
};

struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;  // what the capsule touched
    Object* object = nullptr;
    Vector3 point;
    Vector3 normal;
    Vector3 moveDirection;  // of the move that touched it
    float moveLength = 0;
};

class Physics {
  public:
    // The first collider along the ray within maxDistance (triggers included unless told
    // otherwise). A collider the ray starts inside is not hit.
    static bool raycast(Scene& scene, Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = kInfinity,
                        QueryTriggers triggers = QueryTriggers::Collide,
                        QueryColliders colliders = QueryColliders::All);
    static bool raycast(Scene& scene, const Ray& ray, RaycastHit& hit,
                        float maxDistance = kInfinity,
                        QueryTriggers triggers = QueryTriggers::Collide,
                        QueryColliders colliders = QueryColliders::All);
    static bool raycast(Scene& scene, Vector3 origin, Vector3 direction,
                        float maxDistance = kInfinity,
                        QueryTriggers triggers = QueryTriggers::Collide,
                        QueryColliders colliders = QueryColliders::All);

    static Vector3 gravity(Scene& scene);
    static void setGravity(Scene& scene, Vector3 g);
};

}  // namespace host
