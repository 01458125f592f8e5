// A walking character's capsule, moved only by Move: it slides along walls, climbs steps up to
// `stepOffset` and slopes up to `slopeLimit`, and tells the object's behaviours about every
// collider it touched during the move (OnControllerColliderHit), each move while touching.
//
// Gravity: Move applies none; the caller adds its own fall to `motion` (a walker that wants to
// stay on the ground passes a small downward part every frame). SimpleMove applies the scene's
// gravity itself, keeping a fall speed between calls.
#pragma once

#include "host/physics/Collider.h"

namespace host {

enum CollisionFlags : int {
    CollidedNone = 0,
    CollidedSides = 1,
    CollidedAbove = 2,
    CollidedBelow = 4
};

class CharacterController : public Collider {
  public:
    float height = 2;
    float radius = 0.5f;
    float slopeLimit = 45;    // degrees
    float stepOffset = 0.3f;  // metres
    float skinWidth = 0.02f;
    float minMoveDistance = 0.001f;

    // Moves by `motion` (world metres) at once; returns where the capsule touched.
    int Move(Vector3 motion);
    // Walks at `speed` (metres per second, horizontal) for this frame's scaled time, falling
    // under gravity; true when grounded afterwards.
    bool SimpleMove(Vector3 speed);

    bool isGrounded() const { return (flags_ & CollidedBelow) != 0; }
    int collisionFlags() const { return flags_; }
    Vector3 velocity() const { return velocity_; }  // of the last move

    ColliderShape shape() const override;
    static void bind(Binder<CharacterController>& b);

  private:
    int flags_ = CollidedNone;
    Vector3 velocity_;
    float fallSpeed_ = 0;
};

}  // namespace host
