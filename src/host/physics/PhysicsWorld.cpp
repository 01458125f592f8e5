// Fixed stepping of a scene's physics and delivery of the contact and overlap events that
// began during the steps: once per pair, in a stable order, only while both sides live.
#include "host/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "host/core/Behaviour.h"
#include "host/physics/PhysicsBackend.h"

namespace host {

PhysicsWorld::PhysicsWorld(Scene& scene) : backend_(std::make_unique<PhysicsBackend>(scene)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::of(Scene& scene) {
    if (auto* w = scene.system<PhysicsWorld>()) return *w;
    return scene.addSystem(std::make_unique<PhysicsWorld>(scene));
}

PhysicsWorld* PhysicsWorld::find(const Scene& scene) {
    return scene.system<PhysicsWorld>();
}

void PhysicsWorld::add(Collider& c) {
    if (c.physicsId_ == 0) c.physicsId_ = nextId_++;
    colliders_[c.physicsId_] = &c;
    backend_->addCollider(c);
}

void PhysicsWorld::remove(Collider& c) {
    if (!colliders_.erase(c.physicsId_)) return;
    backend_->removeCollider(c);
    // Its overlaps end without an event; coming back, it can enter again.
    const int id = c.physicsId_;
    std::erase_if(touching_, [id](const PairKey& k) { return k.first == id || k.second == id; });
}

void PhysicsWorld::add(Rigidbody& rb) {
    if (rb.physicsId_ == 0) rb.physicsId_ = nextId_++;
    backend_->addBody(rb);
}

void PhysicsWorld::remove(Rigidbody& rb) {
    backend_->removeBody(rb);
}

Collider* PhysicsWorld::collider(int id) const {
    auto it = colliders_.find(id);
    return it == colliders_.end() ? nullptr : it->second;
}

Vector3 PhysicsWorld::gravity() const {
    return backend_->gravity();
}
void PhysicsWorld::setGravity(Vector3 g) {
    backend_->setGravity(g);
}

bool PhysicsWorld::raycast(const Ray& ray, float maxDistance, QueryTriggers triggers,
                           QueryColliders colliders, RaycastHit& hit) {
    auto lookup = [](void* self, int id) { return static_cast<PhysicsWorld*>(self)->collider(id); };
    const auto t0 = std::chrono::steady_clock::now();
    const bool found = backend_->raycast(ray, maxDistance, triggers, colliders, hit, lookup, this);
    queryTime_ += std::chrono::steady_clock::now() - t0;
    return found;
}

void PhysicsWorld::simulate(float scaledDelta) {
    if (!(scaledDelta > 0)) return;  // time scale 0 (or a bad frame time): no steps
    const auto t0 = std::chrono::steady_clock::now();
    accumulator_ += scaledDelta;
    // Frame times of exactly one step must not be lost to rounding.
    const double step = fixedStep;
    const double slack = step * 1e-4;
    int taken = 0;
    while (accumulator_ + slack >= step) {
        if (taken == maxStepsPerFrame) {
            accumulator_ = 0;
            break;
        }
        backend_->sync(true);
        backend_->step(fixedStep);
        ++steps_;
        ++taken;
        accumulator_ -= step;
        collect();
    }
    accumulator_ = std::max(accumulator_, 0.0);
    backend_->presentPoses(static_cast<float>(accumulator_ / step), fixedStep);
    deliver();
    simulateTime_ += std::chrono::steady_clock::now() - t0;
}

void PhysicsWorld::collect() {
    scratch_.clear();
    backend_->collectContacts(scratch_);  // ordered by pair, so `now` is sorted too
    now_.clear();
    for (const RawContact& c : scratch_) {
        PairKey key{c.a, c.b};
        now_.push_back(key);
        if (std::binary_search(touching_.begin(), touching_.end(), key) ||
            std::find(pendingKeys_.begin(), pendingKeys_.end(), key) != pendingKeys_.end())
            continue;
        pendingKeys_.push_back(key);
        pending_.push_back(c);
    }
    touching_.swap(now_);
}

namespace {

// The collider's object, then the body's object when the collider sits under it.
struct Recipients {
    std::array<Object*, 2> list{};
    std::size_t count = 0;
    explicit Recipients(Collider& c) {
        list[count++] = &c.object();
        if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->object() != list[0])
            list[count++] = &rb->object();
    }
    Object* const* begin() const { return list.data(); }
    Object* const* end() const { return list.data() + count; }
};

}  // namespace

static bool live(const Collider* c) {
    return c && c->isActiveAndEnabled() && !c->object().destroyed() &&
           c->object().activeInHierarchy();
}

// Fills `col` in place, so that its list of points keeps its storage from event to event.
static void collisionFor(Collision& col, Collider& other, const RawContact& c, bool flip) {
    col.contacts.clear();
    col.collider = &other;
    col.object = &other.object();
    col.rigidbody = other.attachedRigidbody();
    col.tag = other.object().tag;
    col.relativeVelocity = flip ? -c.relativeVelocity : c.relativeVelocity;
    for (int i = 0; i < c.pointCount; ++i) {
        ContactPoint p = c.points[std::size_t(i)];
        if (flip) p.normal = -p.normal;
        col.contacts.push_back(p);
    }
}

void PhysicsWorld::deliverOne(const RawContact& c) {
    // A callback may switch either side off or destroy it: look both up again each time.
    auto bothLive = [&] { return live(collider(c.a)) && live(collider(c.b)); };
    for (int side = 0; side < 2; ++side) {
        if (!bothLive()) return;
        Collider& self = *collider(side == 0 ? c.a : c.b);
        Collider& other = *collider(side == 0 ? c.b : c.a);
        Collision& col = collision_;
        if (!c.trigger) collisionFor(col, other, c, side == 1);
        for (Object* o : Recipients(self)) {
            if (!bothLive()) return;
            if (c.trigger)
                o->dispatchTriggerEnter(other);
            else
                o->dispatchCollisionEnter(col);
        }
    }
}

void PhysicsWorld::deliver() {
    if (pending_.empty()) return;
    std::vector<RawContact> batch;
    batch.swap(pending_);
    pendingKeys_.clear();
    for (const RawContact& c : batch) deliverOne(c);
    batch.clear();
    if (pending_.empty()) pending_.swap(batch);  // keeps the storage for the next events
}

}  // namespace host
