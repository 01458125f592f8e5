// Ray casts, capsule sweeps and overlap recovery on Bullet.
#include "host/physics/PhysicsQueries.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "host/physics/BulletConvert.h"
#include "host/physics/PhysicsHandle.h"

namespace host::physics_query {

using physics_detail::Handle;
using namespace bullet_convert;

namespace {

// The collider behind a hit: a standalone object's own, or a compound child's.
int colliderAt(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
    // The user pointer is taken to be a Handle. The callers read 0 as "no collider" and drop the
    // hit.
    const auto* h = static_cast<const Handle*>(o->getUserPointer());
    if (!h) return 0;
    const btCollisionShape* s = o->getCollisionShape();
    if (!s->isCompound()) return h->colliderId;
    const auto* c = static_cast<const btCompoundShape*>(s);
    // For a hit on a compound, Bullet passes the index of the convex child in m_triangleIndex. A
    // missing or out-of-range index gives 0 rather than a guess at some child.
    int child = info ? info->m_triangleIndex : -1;
    if (child < 0 || child >= c->getNumChildShapes()) return 0;
    return c->getChildShape(child)->getUserIndex();
}

// Bullet's ray against a convex shape is an iterative cast, a centimetre or so out; boxes and
// spheres get their exact crossing instead. The answer is one of these:
enum class Exact { Unknown, Miss, Hit };

// Solves the crossing in the shape's own frame and turns the normal back to world space. Unknown
// and Miss leave fraction and normal as they came in, so for shapes without a formula here castRay
// goes on with Bullet's values.
Exact exactCrossing(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info,
                    const btVector3& from, const btVector3& to, btScalar& fraction,
                    btVector3& normal) {
    const btCollisionShape* s = o->getCollisionShape();
    btTransform frame = o->getWorldTransform();
    if (s->isCompound()) {
        const auto* c = static_cast<const btCompoundShape*>(s);
        int child = info ? info->m_triangleIndex : -1;
        if (child < 0 || child >= c->getNumChildShapes()) return Exact::Unknown;
        // A child's transform is relative to the compound, so the object's transform must stand on
        // the left.
        frame = frame * c->getChildTransform(child);
        s = c->getChildShape(child);
    }
    btTransform inv = frame.inverse();
    // d is deliberately not normalised: a parameter t along it is then already the fraction of
    // from..to.
    btVector3 a = inv * from, d = inv * to - a;
    if (s->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        btVector3 h = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
        // Clips the segment against the three pairs of faces; starting from 0 and 1 confines the
        // answer to from..to. With half extent 1, a ray from x = -3 to x = 1 has d = 4, so t0 =
        // 0.5 and t1 = 1: it enters halfway, at x = -1.
        btScalar enter = 0, leave = 1;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            // Parallel to this pair of faces, dividing by d would blow up. The ray either lies
            // outside them for its whole length or is not limited by them.
            if (std::fabs(d[i]) < 1e-12f) {
                if (a[i] < -h[i] || a[i] > h[i]) return Exact::Miss;
                continue;
            }
            btScalar t0 = (-h[i] - a[i]) / d[i], t1 = (h[i] - a[i]) / d[i];
            // A ray running towards negative coordinates meets the far face first.
            if (t0 > t1) std::swap(t0, t1);
            if (t0 > enter) {
                enter = t0;
                axis = i;
            }
            leave = std::min(leave, t1);
            // It has left one pair of faces before entering another, so it passes by the box.
            if (enter > leave) return Exact::Miss;
        }
        fraction = enter;  // 0 when the ray starts inside
        btVector3 n(0, 0, 0);
        // The face entered last is the one hit, and its normal points against the ray. axis stays
        // -1 when the ray starts inside, which leaves a zero normal along with fraction 0.
        if (axis >= 0) n[axis] = d[axis] > 0 ? -1 : 1;
        normal = frame.getBasis() * n;
        return Exact::Hit;
    }
    if (s->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        btScalar r = static_cast<const btSphereShape*>(s)->getRadius();
        // Coefficients of |a + t d|^2 = r^2. For r = 1, a = (-3, 0, 0) and d = (4, 0, 0) they are
        // 16, -24 and 8, so disc = 64 and t = (24 - 8) / 32 = 0.5.
        btScalar qa = d.dot(d), qb = 2 * a.dot(d), qc = a.dot(a) - r * r;
        if (qc <= 0) {
            fraction = 0;  // starts inside
            return Exact::Hit;
        }
        btScalar disc = qb * qb - 4 * qa * qc;
        // A ray of no length has qa = 0 and must not reach the division below.
        if (qa <= 0 || disc < 0) return Exact::Miss;
        // The smaller root is the near side of the sphere.
        btScalar t = (-qb - std::sqrt(disc)) / (2 * qa);
        if (t < 0 || t > 1) return Exact::Miss;
        fraction = t;
        normal = frame.getBasis() * (a + d * t).normalized();
        return Exact::Hit;
    }
    return Exact::Unknown;
}

// Standing on its own: neither a body's nor a character's, nor riding a body.
bool isScenery(const Handle* h) {
    using physics_detail::Kind;
    return h && (h->kind == Kind::Static || (h->kind == Kind::Trigger && !h->body));
}

// What blocks a moving capsule: not itself, nothing without contact response, and nothing that
// lacks a handle to name its collider.
bool solid(const btCollisionObject* o, const btCollisionObject* self) {
    return o != self && o->hasContactResponse() && o->getUserPointer();
}

}  // namespace

// Bullet's ray test proposes candidates; the callback filters them by object, refines each
// crossing and keeps the nearest. `hit` is written only when the result is true.
bool castRay(void* world, Vector3 from, Vector3 to, bool triggers, QueryHit& hit,
             const void* ignore, bool characters, bool sceneryOnly) {
    struct Callback : btCollisionWorld::RayResultCallback {
        btVector3 from, to;
        bool triggers = true;
        const void* ignore = nullptr;
        bool characters = true;
        bool sceneryOnly = false;
        int id = 0;
        btVector3 normal{0, 1, 0};
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o == ignore || (!triggers && !o->hasContactResponse())) return false;
            const auto* h = static_cast<const Handle*>(o->getUserPointer());
            if (!characters && h && h->kind == physics_detail::Kind::Controller) return false;
            if (sceneryOnly && !isScenery(h)) return false;
            // The base class still applies the collision filter groups and masks.
            return RayResultCallback::needsCollision(proxy);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
            // Returning the current closest fraction rejects a hit without shortening the ray, so
            // colliders behind it can still be found.
            if (r.m_hitFraction <= 0) return m_closestHitFraction;  // started inside
            int found = colliderAt(r.m_collisionObject, r.m_localShapeInfo);
            if (!found) return m_closestHitFraction;
            btScalar fraction = r.m_hitFraction;
            btVector3 n =
                inWorld ? r.m_hitNormalLocal
                        : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            Exact e = exactCrossing(r.m_collisionObject, r.m_localShapeInfo, from, to, fraction, n);
            if (e == Exact::Miss) return m_closestHitFraction;
            // Compared again after refining, because the exact fraction can differ from Bullet's.
            // With the best at 0.500, a candidate reported at 0.499 but refined to 0.501 must not
            // replace it.
            if (fraction <= 0 || fraction >= m_closestHitFraction) return m_closestHitFraction;
            id = found;
            // Serves both as the result and as the limit for the candidates that follow.
            m_closestHitFraction = fraction;
            m_collisionObject = r.m_collisionObject;
            normal = n;
            return fraction;
        }
    } cb;
    cb.triggers = triggers;
    cb.ignore = ignore;
    cb.characters = characters;
    cb.sceneryOnly = sceneryOnly;
    cb.from = bt(from);
    cb.to = bt(to);
    static_cast<btCollisionWorld*>(world)->rayTest(cb.from, cb.to, cb);
    if (!cb.id) return false;
    hit.fraction = cb.m_closestHitFraction;
    // Derived from the refined fraction, so that point and fraction agree.
    hit.point = from + (to - from) * hit.fraction;
    hit.normal = hv(cb.normal.normalized());
    hit.colliderId = cb.id;
    hit.object = const_cast<btCollisionObject*>(cb.m_collisionObject);
    return true;
}

bool sweep(void* world, void* shape, void* self, Vector3 from, Vector3 to, QueryHit& hit) {
    btVector3 a = bt(from), b = bt(to);
    // Below a length of 1e-6 there is no reliable direction to normalise; such a move counts as
    // unobstructed.
    if ((b - a).length2() < 1e-12f) return false;
    struct Callback : btCollisionWorld::ClosestConvexResultCallback {
        const btCollisionObject* self = nullptr;
        btVector3 dir;
        int id = 0;
        Callback(const btVector3& f, const btVector3& t) : ClosestConvexResultCallback(f, t) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (!solid(static_cast<const btCollisionObject*>(proxy->m_clientObject), self))
                return false;
            return ClosestConvexResultCallback::needsCollision(proxy);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorld) override {
            btVector3 n = inWorld ? r.m_hitNormalLocal
                                  : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                        r.m_hitNormalLocal;
            // The normal faces the mover when it approaches. Moving along (1, 0, 0), a wall with
            // normal (-1, 0, 0) gives -1 and blocks, while a floor with normal (0, 1, 0) gives 0
            // and lets the capsule slide.
            if (n.dot(dir) >= 0) return m_closestHitFraction;  // moving away from it
            int found = colliderAt(r.m_hitCollisionObject, r.m_localShapeInfo);
            if (!found) return m_closestHitFraction;
            id = found;
            // Stores fraction, point and normal of the same hit as `id`, so the four stay in step.
            return ClosestConvexResultCallback::addSingleResult(r, inWorld);
        }
    } cb(a, b);
    cb.self = static_cast<const btCollisionObject*>(self);
    // Has to be set before the test runs, since each result is checked against it.
    cb.dir = (b - a).normalized();
    // Both ends have no rotation: the shape is swept along its own axes, whatever way `self` is
    // turned.
    btTransform ta(btQuaternion::getIdentity(), a), tb(btQuaternion::getIdentity(), b);
    static_cast<btCollisionWorld*>(world)->convexSweepTest(static_cast<btConvexShape*>(shape), ta,
                                                           tb, cb, 0);
    if (!cb.hasHit() || !cb.id) return false;
    hit.fraction = cb.m_closestHitFraction;
    // This is the contact point on the surface; the capsule's centre at that moment is from + (to
    // - from) * fraction.
    hit.point = hv(cb.m_hitPointWorld);
    hit.normal = hv(cb.m_hitNormalWorld.normalized());
    hit.colliderId = cb.id;
    return true;
}

// Moves a trial centre out of the deepest overlap, then looks again, for at most four passes,
// since leaving one collider may press into another.
Vector3 pushOut(void* world, void* self, Vector3 center) {
    auto* w = static_cast<btCollisionWorld*>(world);
    auto* o = static_cast<btCollisionObject*>(self);
    struct Callback : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* self = nullptr;
        btVector3 push{0, 0, 0};
        float deepest = 0;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (!solid(static_cast<const btCollisionObject*>(proxy->m_clientObject), self))
                return false;
            return ContactResultCallback::needsCollision(proxy);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            float d = cp.getDistance();
            if (d >= 0) return 0;
            // Bullet's normal points from B towards A.
            btVector3 n =
                a->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            // Only the deepest contact counts. Adding up several contacts with one flat floor
            // would push too far. A distance of -0.05 with normal (0, 1, 0) gives a push of (0,
            // 0.05, 0).
            if (-d > deepest) {
                deepest = -d;
                push = n * -d;
            }
            return 0;
        }
    };
    // The contact test reads the object's own transform, so the object is placed at each trial
    // centre and put back at the end. The caller has to apply the returned centre.
    btTransform saved = o->getWorldTransform();
    for (int i = 0; i < 4; ++i) {
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(center)));
        // A fresh callback for each pass, so that `deepest` starts from 0 again.
        Callback cb;
        cb.self = o;
        w->contactTest(o, cb);
        if (cb.deepest < 1e-4f) break;
        center += hv(cb.push);
    }
    o->setWorldTransform(saved);
    return center;
}

}  // namespace host::physics_query
