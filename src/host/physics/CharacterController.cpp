// The character capsule's moves: lift by the step height, slide along what is in the way,
// settle back down, then tell the behaviours what was touched.
#include "host/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "host/core/Object.h"
#include "host/core/Registry.h"
#include "host/core/Time.h"
#include "host/physics/PhysicsBackend.h"
#include "host/physics/PhysicsWorld.h"

namespace host {

namespace {

struct Touch {
    int colliderId;
    Vector3 point, normal;
};

// One move's sweeps against the world, and what they touched.
class Mover {
  public:
    Mover(CharacterController& cc, PhysicsBackend& backend, Vector3 start)
        : pos(start), cc_(&cc), backend_(&backend) {
        skin_ = std::max(cc.skinWidth, 1e-3f);
        walkable_ = std::cos(std::clamp(cc.slopeLimit, 0.0f, 90.0f) * kDeg2Rad) - 1e-4f;
    }

    // Moves straight by `delta` and stops a skin short of the first surface.
    bool straight(Vector3 delta, SweepHit* landed = nullptr) {
        SweepHit h;
        float travel;
        if (!cast(delta, h, travel)) return false;
        touch(h);
        if (landed) *landed = h;
        return true;
    }

    // Moves by `delta`, sliding along what is hit; slopes too steep to walk act as walls.
    void slide(Vector3 delta) {
        for (int i = 0; i < 4 && delta.sqrMagnitude() > 1e-10f; ++i) {
            float len = delta.magnitude();
            SweepHit h;
            float travel;
            if (!cast(delta, h, travel)) return;
            touch(h);
            Vector3 rest = delta / len * (len - travel);
            Vector3 n = h.normal;
            if (n.y < walkable_) {
                n.y = 0;
                n = n.normalized();
                if (n.sqrMagnitude() == 0) return;
            }
            rest -= n * dot(rest, n);
            if (n.y >= walkable_) rest.y = std::max(rest.y, 0.0f);  // climb, never dig
            delta = rest;
        }
    }

    Vector3 pos;
    int flags = CollidedNone;
    std::vector<Touch> touched;

  private:
    // Sweeps from a skin's width behind, so that a surface already touched is found again;
    // moves `pos` and tells how far it went.
    bool cast(Vector3 delta, SweepHit& h, float& travel) {
        float len = delta.magnitude();
        travel = 0;
        if (len < 1e-6f) return false;
        Vector3 dir = delta / len;
        if (!backend_->sweepController(*cc_, pos - dir * skin_, pos + delta, h)) {
            pos += delta;
            travel = len;
            return false;
        }
        travel = std::clamp(h.distance - 2 * skin_, 0.0f, len);
        pos += dir * travel;
        return true;
    }

    void touch(const SweepHit& h) {
        if (h.normal.y >= walkable_)
            flags |= CollidedBelow;
        else if (h.normal.y < -0.7f)
            flags |= CollidedAbove;
        else
            flags |= CollidedSides;
        for (const Touch& t : touched)
            if (t.colliderId == h.colliderId) return;
        touched.push_back({h.colliderId, h.point, h.normal});
    }

    CharacterController* cc_;
    PhysicsBackend* backend_;
    float skin_ = 0.02f;
    float walkable_ = 0.7f;
};

}  // namespace

int CharacterController::Move(Vector3 motion) {
    flags_ = CollidedNone;
    if (!isActiveAndEnabled() || motion.magnitude() < minMoveDistance) return flags_;
    PhysicsWorld& world = PhysicsWorld::of(scene());
    PhysicsBackend& backend = world.backend();
    Transform& t = transform();
    Vector3 offset = scale(center, t.lossyScale());
    Vector3 start = t.position() + offset;

    Vector3 from = backend.depenetrate(*this, start);
    Vector3 across{motion.x, 0, motion.z};
    float foot = from.y - std::max(height * std::fabs(t.lossyScale().y), 0.0f) / 2;
    // Up by the step height (and any upward motion), across, then back down onto the ground.
    auto attempt = [&](float lift) {
        Mover m(*this, backend, from);
        float before = m.pos.y;
        m.straight(Vector3::up() * (lift + std::max(motion.y, 0.0f)));
        float stepped = std::clamp(m.pos.y - before, 0.0f, lift);
        m.slide(across);
        SweepHit landed;
        bool onSomething =
            m.straight(Vector3::up() * -(stepped + std::max(-motion.y, 0.0f)), &landed);
        // Stood on something higher than a step (the rounded bottom rode up an edge): no step.
        bool tooHigh = onSomething && landed.point.y > foot + lift + 1e-3f;
        return std::make_pair(std::move(m), lift > 0 && tooHigh);
    };
    bool walking = across.sqrMagnitude() > 1e-12f;
    auto [m, refused] = attempt(walking ? std::max(stepOffset, 0.0f) : 0.0f);
    if (refused) m = attempt(0).first;

    t.setPosition(m.pos - offset);
    backend.placeController(*this);
    float dt = time().deltaTime;
    velocity_ = dt > 0 ? (m.pos - start) / dt : Vector3{};
    flags_ = m.flags;

    Vector3 direction = motion.normalized();
    for (const Touch& touch : m.touched) {
        Collider* other = world.collider(touch.colliderId);
        if (!other || !other->isActiveAndEnabled() || !isActiveAndEnabled()) continue;
        ControllerColliderHit hit;
        hit.controller = this;
        hit.collider = other;
        hit.object = &other->object();
        hit.point = touch.point;
        hit.normal = touch.normal;
        hit.moveDirection = direction;
        hit.moveLength = motion.magnitude();
        object().dispatchControllerColliderHit(hit);
    }
    return flags_;
}

bool CharacterController::SimpleMove(Vector3 speed) {
    float dt = time().deltaTime;
    if (!(dt > 0)) return isGrounded();
    fallSpeed_ += PhysicsWorld::of(scene()).gravity().y * dt;
    Move({speed.x * dt, fallSpeed_ * dt, speed.z * dt});
    if (isGrounded() || ((flags_ & CollidedAbove) && fallSpeed_ > 0)) fallSpeed_ = 0;
    return isGrounded();
}

ColliderShape CharacterController::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius;
    s.height = std::max(height, 2 * radius);
    s.direction = 1;
    return s;
}

void CharacterController::bind(Binder<CharacterController>& b) {
    b.field("center", &CharacterController::center)
        .field("height", &CharacterController::height)
        .field("radius", &CharacterController::radius)
        .field("slopeLimit", &CharacterController::slopeLimit)
        .field("stepOffset", &CharacterController::stepOffset)
        .field("skinWidth", &CharacterController::skinWidth)
        .field("minMoveDistance", &CharacterController::minMoveDistance);
}

HOST_REGISTER_COMPONENT(CharacterController, "CharacterController");

}  // namespace host
