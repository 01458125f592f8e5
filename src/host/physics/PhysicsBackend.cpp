// The scene's physics on Bullet. Every collider has a record: solid colliders under a
// Rigidbody are children of that body's compound shape; static colliders, triggers and
// character capsules are collision objects of their own. Records are kept in maps keyed by
// physics id, so every pass runs in creation order and never in pointer order.
#include "host/physics/PhysicsBackend.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>

#include "host/core/Scene.h"
#include "host/physics/BulletConvert.h"
#include "host/physics/PhysicsHandle.h"
#include "host/physics/PhysicsQueries.h"
#include "host/physics/PhysicsShapes.h"
#include "host/physics/PhysicsVehicle.h"

namespace host {

using namespace physics_detail;
using namespace bullet_convert;

namespace {

btTransform pose(Vector3 p, Quaternion q) {
    return btTransform(bt(q), bt(p));
}
btCollisionShape* native(const NativeShape& s) {
    return static_cast<btCollisionShape*>(s.native());
}

// Points closer than this count as touching (Bullet keeps points a little apart, too).
constexpr float kTouch = 0.01f;
// Of the load on a tyre, what rolling it costs (an ordinary road tyre's figure).
constexpr float kRollingResistance = 0.015f;
// Longest ray: an "unlimited" ray still needs an end, and float precision fades past this.
constexpr float kLongestRay = 20000;

}  // namespace

namespace physics_detail {

struct ColliderRec {
    // What every step's check reads comes first, together.
    Collider* collider = nullptr;
    const Transform* transform = nullptr;  // the collider's, for its life
    Transform* parent = nullptr;
    unsigned version = 0;
    bool placed = false;
    bool assigned = false;
    bool controller = false;
    bool trigger = false;
    Vector3 center;
    int id = 0;
    // What the shape was built from.
    ColliderShape built;
    Vector3 scale{1, 1, 1};
    std::unique_ptr<NativeShape> shape;
    bool shapeForBody = false;
    // Where it lives: a child of `body`'s compound, or an object of its own.
    BodyRec* body = nullptr;
    Kind kind = Kind::Static;
    std::unique_ptr<btCollisionObject> object;
    Handle handle;
    // Its version relative to the body's object when in a compound: the child pose holds
    // while this does.
    unsigned versionInBody = 0;
};

struct WheelRec {
    WheelCollider* wheel = nullptr;
    int id = 0;
    BodyRec* body = nullptr;
    // Where it hangs on its body, in the body's frame, and what that was worked out from: it
    // holds while the wheel keeps its pose within the body.
    bool mounted = false;
    unsigned versionInBody = 0;
    Vector3 center, com, scale;
    Vector3 connection, direction, axle;
};

struct BodyRec {
    Rigidbody* rb = nullptr;
    int id = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    Handle handle;
    std::vector<ColliderRec*> solids;    // by id
    std::vector<ColliderRec*> children;  // the solids in the compound, in its order
    bool inWorld = false;
    bool rebuild = true;
    bool posesDirty = false;
    // Applied state.
    float mass = -1;
    bool kinematic = false;
    bool gravity = true;
    float drag = -1, angularDrag = -1;
    bool freeze = false;
    Vector3 com;
    btVector3 inertia{0, 0, 0};
    unsigned version = 0;
    Transform* parent = nullptr;
    // Motion at the start of the last step: contacts report the speed they began with.
    btVector3 stepVelocity{0, 0, 0}, stepSpin{0, 0, 0}, stepCenter{0, 0, 0};
    // Poses of the last two steps, for interpolation.
    btTransform previous = btTransform::getIdentity(), current = btTransform::getIdentity();
    // The vehicle, when wheels hang under the body.
    std::vector<WheelRec*> wheels;
    std::unique_ptr<RaycastVehicle> vehicle;
    bool vehicleDirty = false;
    // Motion game code gave a kinematic body it has just made dynamic, kept for the sync that
    // switches it (until then the library still holds it as kinematic).
    std::optional<btVector3> pendingVelocity, pendingSpin;
};

}  // namespace physics_detail

namespace {

const Handle* handleOf(const btCollisionObject* o) {
    return o ? static_cast<const Handle*>(o->getUserPointer()) : nullptr;
}

bool isAncestor(const Object& a, const Object& b) {
    for (const Transform* t = b.transform().parent(); t; t = t->parent())
        if (&t->object() == &a) return true;
    return false;
}

// Which pairs of objects are worth testing at all.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Handle* a = handleOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const Handle* b = handleOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return false;
        return allowed(*a, *b) && allowed(*b, *a) && moves(*a) + moves(*b) > 0;
    }
    static int moves(const Handle& h) {
        return h.kind == Kind::Body || h.kind == Kind::Controller ||
               (h.kind == Kind::Trigger && h.body);
    }
    static bool allowed(const Handle& a, const Handle& b) {
        if (a.body && a.body == b.body) return false;
        if (a.kind == Kind::Body && a.body->children.empty()) return false;
        // Characters sweep through the world themselves; static scenery is not their contact.
        if (a.kind == Kind::Controller && b.kind == Kind::Static) return false;
        if (a.kind == Kind::Body && a.body->kinematic && b.kind == Kind::Static) return false;
        // A body carried in another's hierarchy rides with it and does not push it.
        if (a.body && b.body && isAncestor(a.body->rb->object(), b.body->rb->object()))
            return false;
        return true;
    }
};

// The library's world, less its own bounding of objects that do not move under its step. The
// sync bounds every static and kinematic object whenever it puts one somewhere (the wheels cast
// before the step and must see them where they are), so the library's pass at the start of the
// step would only work the same bounds out again; it still bounds the bodies it moves.
struct World : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            if (o->isActive() && !o->isStaticOrKinematicObject()) updateSingleAabb(o);
        }
    }
};

}  // namespace

struct PhysicsBackend::Impl {
    Scene& scene;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    std::map<int, std::unique_ptr<ColliderRec>> colliders;
    std::map<int, std::unique_ptr<BodyRec>> bodies;
    std::unordered_map<const Collider*, ColliderRec*> colliderOf;
    std::unordered_map<const Rigidbody*, BodyRec*> bodyOf;
    std::map<int, std::unique_ptr<WheelRec>> wheels;
    // The records of the maps above in id order, for the passes of every step.
    std::vector<ColliderRec*> colliderList;
    std::vector<BodyRec*> bodyList;
    // The bodies with wheels or a vehicle still to take down, by id: the wheel passes of a
    // town's traffic need not walk every car and walker.
    std::vector<BodyRec*> wheeledList;
    bool listsDirty = true;
    // Between full passes the sync looks at what rides bodies and at characters every step, and
    // at scenery (objects of their own with no body) by the root of its hierarchy: while nothing
    // under a root moved, only its colliders' shape fields are compared.
    struct SceneryGroup {
        const Transform* root = nullptr;
        unsigned treeVersion = 0;
        std::vector<ColliderRec*> members;  // by id
    };
    std::vector<ColliderRec*> movingList;
    std::vector<SceneryGroup> scenery;
    bool groupsDirty = true;
    std::unordered_map<const WheelCollider*, WheelRec*> wheelOf;
    // Shapes that a compound may still point at until its body is rebuilt.
    std::vector<std::unique_ptr<NativeShape>> retired;
    bool structureDirty = true;
    unsigned long long syncedChanges = ~0ull;
    unsigned long long sceneryChanges = ~0ull;  // the scenery alone is synced up to here
    unsigned long long syncedParents = ~0ull;
    Vector3 gravity{0, -9.81f, 0};
    float lastStep = 1.0f / 60.0f;
    // Benchmarks: where the calls of each step go, and what each object looked like after the
    // last step, so that only what changed since is written down.
    LibraryCalls* recording = nullptr;
    struct Seen {
        btTransform pose;
        btVector3 velocity{0, 0, 0}, spin{0, 0, 0};
    };
    std::unordered_map<const btCollisionObject*, Seen> seen;
    // What the library held for each record after the last recorded step: a new object, shape,
    // kind, mass or damping is a change the bare program must make too.
    struct Built {
        const void* object = nullptr;
        const void* shape = nullptr;
        int flags = 0;
        btScalar inverseMass = 0, linearDamping = 0, angularDamping = 0;
        btVector3 gravity{0, 0, 0}, angularFactor{0, 0, 0}, childPlaces{0, 0, 0};
        bool operator==(const Built& o) const {
            return object == o.object && shape == o.shape && flags == o.flags &&
                   inverseMass == o.inverseMass && linearDamping == o.linearDamping &&
                   angularDamping == o.angularDamping && gravity == o.gravity &&
                   angularFactor == o.angularFactor && childPlaces == o.childPlaces;
        }
    };
    std::map<std::pair<bool, int>, Built> built;  // by (body, id)

    explicit Impl(Scene& s) : scene(s) {
        world.setGravity(bt(gravity));
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Only awake objects are bounded again each step (see place() and World).
        world.setForceUpdateAllAabbs(false);
        // New pairs are searched once a step, tree against tree, not at each moved object: the
        // traffic and walkers move every step.
        broadphase.m_deferedcollide = true;
        // The library keeps each moving object in its tree with bounds a little larger than
        // the object; once it leaves them it is taken out and put back in. Grown half its size
        // along the way it goes, a traffic car stays inside for several steps instead of one.
        broadphase.m_prediction = 0.5f;
        // Same input, same output: no solver order randomisation, no warm-start surprises
        // across scenes (each scene has a world of its own).
        world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    }
    ~Impl() {
        for (auto& [id, b] : bodies) dropBody(*b);
        for (auto& [id, r] : colliders) unplace(*r);
    }

    // ---- placement helpers -----------------------------------------------------------
    static Vector3 absScale(const Transform& t) {
        Vector3 s = t.lossyScale();
        return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    }
    // The collider's shape frame in the world (shapes carry scale; frames do not).
    static btTransform colliderPose(const ColliderRec& r) {
        const Transform& t = r.collider->transform();
        Vector3 c = scale(r.collider->center, t.lossyScale());
        if (r.shape) c += r.shape->offset;
        if (r.controller) return pose(t.position() + c, Quaternion::identity());
        return pose(t.position() + t.rotation() * c, t.rotation());
    }
    static btTransform comOffset(Vector3 com) {
        return btTransform(btQuaternion::getIdentity(), bt(com));
    }
    // The object's pose moved to the centre of mass: the frame Bullet keeps the body in. Worked
    // out every step for each moved body (the walkers): the offset is most often none.
    static btTransform bodyPoseFromObject(const BodyRec& b) {
        const Transform& t = b.rb->transform();
        btTransform pose(bt(t.rotation()), bt(t.position()));
        if (!(b.com == Vector3{})) pose.getOrigin() += pose.getBasis() * bt(b.com);
        return pose;
    }

    // ---- collider records ------------------------------------------------------------
    void unplace(ColliderRec& r) {
        if (r.object) {
            world.removeCollisionObject(r.object.get());
            r.object.reset();
        }
        if (r.body) {
            auto& s = r.body->solids;
            s.erase(std::remove(s.begin(), s.end(), &r), s.end());
            r.body->rebuild = true;
            r.body = nullptr;
        }
        r.assigned = false;
        r.placed = false;
    }

    BodyRec* ownerOf(const Collider& c) const {
        Rigidbody* rb = c.attachedRigidbody();
        if (!rb) return nullptr;
        auto it = bodyOf.find(rb);
        return it == bodyOf.end() ? nullptr : it->second;
    }

    void buildShape(ColliderRec& r, bool forBody) {
        if (r.shape) retired.push_back(std::move(r.shape));
        if (r.body) r.body->rebuild = true;
        r.built = r.collider->shape();
        r.scale = absScale(r.collider->transform());
        r.center = r.collider->center;
        r.shapeForBody = forBody;
        r.shape = buildNativeShape(*r.collider, r.built, r.scale, forBody);
    }

    // Puts the record where its collider belongs now: a body's compound or an object.
    void assign(ColliderRec& r) {
        BodyRec* owner = r.controller ? nullptr : ownerOf(*r.collider);
        bool trigger = !r.controller && r.collider->isTrigger;
        Kind kind = r.controller ? Kind::Controller
                    : trigger    ? Kind::Trigger
                    : owner      ? Kind::Body
                                 : Kind::Static;
        BodyRec* target = kind == Kind::Body || kind == Kind::Trigger ? owner : nullptr;
        BodyRec* current = r.kind == Kind::Body ? r.body : r.handle.body;
        if (r.assigned && kind == r.kind && target == current) return;
        groupsDirty = true;
        unplace(r);
        r.trigger = trigger;
        r.kind = kind;
        if (!r.shape || r.shapeForBody != (kind == Kind::Body)) buildShape(r, kind == Kind::Body);
        r.handle = Handle{kind, r.id, target};
        r.assigned = true;
        if (!r.shape) return;  // bad mesh or terrain data: reported when built
        if (kind == Kind::Body) {
            r.body = owner;
            auto& list = owner->solids;
            auto byId = [](const ColliderRec* a, const ColliderRec* b) { return a->id < b->id; };
            list.insert(std::upper_bound(list.begin(), list.end(), &r, byId), &r);
            owner->rebuild = true;
            return;
        }
        place(r);
    }

    void place(ColliderRec& r) {
        btCollisionObject* o;
        if (r.kind == Kind::Static) {
            // Static ground is a body of no mass, so that wheel rays stand on it.
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, native(*r.shape));
            info.m_friction = 0.9f;
            o = new btRigidBody(info);
        } else {
            o = new btCollisionObject();
            o->setCollisionShape(native(*r.shape));
            int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
            if (r.kind == Kind::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            o->setCollisionFlags(flags);
        }
        // Scenery and triggers standing on their own sleep: the library bounds and re-pairs only
        // what is awake, and moves them to its tree of fixed objects. A sync that moves one by
        // script bounds it again itself. What rides a body moves every step and stays awake.
        const bool moves = r.kind == Kind::Controller || (r.kind == Kind::Trigger && r.handle.body);
        o->setActivationState(moves ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        o->setUserPointer(&r.handle);
        o->setWorldTransform(colliderPose(r));
        o->setInterpolationWorldTransform(o->getWorldTransform());
        r.object.reset(o);
        world.addCollisionObject(o, 1, -1);
        r.placed = true;
    }

    // `reparented`: some transform changed parent since the last sync, so a moved collider may
    // have a new body to belong to.
    void syncCollider(ColliderRec& r, bool reparented) {
        Collider& c = *r.collider;
        const Transform& t = *r.transform;
        unsigned v = t.version();
        bool moved = !r.placed || v != r.version || t.parent() != r.parent;
        bool trigger = !r.controller && c.isTrigger;
        if ((moved && (reparented || !r.placed)) || !r.assigned || trigger != r.trigger) assign(r);
        bool changed =
            !c.hasShape(r.built) || !(c.center == r.center) || (moved && !(absScale(t) == r.scale));
        if (changed) {
            buildShape(r, r.shapeForBody);
            if (r.object) {
                world.removeCollisionObject(r.object.get());
                r.object.reset();
                r.placed = false;
                if (r.shape) place(r);
            } else if (!r.body) {
                r.assigned = false;
                assign(r);
            }
            moved = true;
        }
        if (moved) {
            if (r.object) {
                r.object->setWorldTransform(colliderPose(r));
                world.updateSingleAabb(r.object.get());
                r.placed = true;
            } else if (r.body) {
                // Riding along with its body keeps the child pose; only a move within the body
                // or a new shape changes it.
                unsigned inBody = t.versionBelow(r.body->rb->transform());
                if (changed || inBody != r.versionInBody || t.parent() != r.parent)
                    r.body->posesDirty = true;
                r.versionInBody = inBody;
                r.placed = true;
            }
        }
        r.version = v;
        r.parent = t.parent();
    }

    // ---- bodies ----------------------------------------------------------------------
    void dropBody(BodyRec& b) {
        b.vehicle.reset();
        if (b.inWorld) world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }

    void applyMass(BodyRec& b) {
        Rigidbody& rb = *b.rb;
        b.mass = std::max(rb.mass, 1e-4f);
        if (b.kinematic) {
            b.body->setMassProps(0, btVector3(0, 0, 0));
        } else {
            b.inertia = btVector3(0, 0, 0);
            if (!b.children.empty()) b.inertia = bt(compoundInertia(b.compound.get(), b.mass));
            if (b.inertia.isZero()) b.inertia = btVector3(1, 1, 1) * (0.1f * b.mass);
            b.body->setMassProps(b.mass, b.inertia);
        }
        b.body->updateInertiaTensor();
        b.body->setGravity(b.gravity && !b.kinematic ? bt(gravity) : btVector3(0, 0, 0));
    }

    void rebuildBody(BodyRec& b) {
        btTransform current = b.body ? b.body->getWorldTransform() : btTransform();
        bool hadBody = b.body != nullptr;
        if (b.inWorld) world.removeRigidBody(b.body.get());
        b.inWorld = false;
        auto compound = std::make_unique<btCompoundShape>(true, int(b.solids.size()));
        btTransform bodyPose = bodyPoseFromObject(b);
        btTransform inv = bodyPose.inverse();
        b.children.clear();
        for (ColliderRec* r : b.solids) {
            if (!r->shape) continue;
            native(*r->shape)->setUserIndex(r->id);
            compound->addChildShape(inv * colliderPose(*r), native(*r->shape));
            r->versionInBody = r->collider->transform().versionBelow(b.rb->transform());
            b.children.push_back(r);
        }
        if (!hadBody) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, compound.get());
            info.m_friction = 0.8f;
            b.body = std::make_unique<btRigidBody>(info);
            b.body->setUserPointer(&b.handle);
            b.body->setActivationState(DISABLE_DEACTIVATION);
            b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            b.body->setLinearVelocity(bt(b.rb->velocity_));
            b.body->setAngularVelocity(bt(b.rb->angularVelocity_));
            current = bodyPose;
        } else {
            b.body->setCollisionShape(compound.get());
        }
        b.compound = std::move(compound);
        int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        b.body->setCollisionFlags(flags);
        applyMass(b);
        // The object's pose is the truth unless physics put it there (interpolation lags).
        unsigned v = b.rb->transform().version();
        btTransform place = (!hadBody || v != b.version) ? bodyPose : current;
        b.body->setWorldTransform(place);
        b.body->setInterpolationWorldTransform(place);
        b.previous = b.current = place;
        bool inert = b.children.empty();
        world.addRigidBody(b.body.get(), inert ? 0 : 1, inert ? 0 : -1);
        b.body->setGravity(b.gravity && !b.kinematic ? bt(gravity) : btVector3(0, 0, 0));
        b.inWorld = true;
        b.rebuild = false;
        b.posesDirty = false;
        b.version = v;
        b.parent = b.rb->transform().parent();
        b.vehicleDirty = true;
    }

    void updateChildPoses(BodyRec& b) {
        btTransform inv = bodyPoseFromObject(b).inverse();
        for (int i = 0; i < b.compound->getNumChildShapes(); ++i)
            b.compound->updateChildTransform(i, inv * colliderPose(*b.children[std::size_t(i)]),
                                             false);
        b.compound->recalculateLocalAabb();
        if (b.inWorld) world.updateSingleAabb(b.body.get());
        b.posesDirty = false;
    }

    void syncBody(BodyRec& b) {
        Rigidbody& rb = *b.rb;
        if (rb.isKinematic != b.kinematic) {
            b.kinematic = rb.isKinematic;
            if (b.body) {
                // Stops where it is; made dynamic again it starts from rest, or with what game
                // code gave it since.
                const btVector3 rest(0, 0, 0);
                b.body->setLinearVelocity(b.kinematic ? rest : b.pendingVelocity.value_or(rest));
                b.body->setAngularVelocity(b.kinematic ? rest : b.pendingSpin.value_or(rest));
            }
            b.rebuild = true;
        }
        b.pendingVelocity.reset();
        b.pendingSpin.reset();
        rb.kinematicApplied_ = b.kinematic;
        if (rb.useGravity != b.gravity) {
            b.gravity = rb.useGravity;
            if (b.body) b.body->setGravity(b.gravity && !b.kinematic ? bt(gravity) : btVector3());
        }
        if (!(rb.centerOfMass == b.com)) {
            if (b.body && !b.rebuild) {
                // Keep the object where physics has it; only the body's frame moves.
                btTransform objectNow = b.body->getWorldTransform() * comOffset(b.com).inverse();
                b.com = rb.centerOfMass;
                btTransform moved = objectNow * comOffset(b.com);
                b.body->setWorldTransform(moved);
                b.body->setInterpolationWorldTransform(moved);
                b.current = moved;
                b.posesDirty = true;
                b.vehicleDirty = true;
            } else {
                b.com = rb.centerOfMass;
            }
        }
        if (b.rebuild || !b.body) {
            rebuildBody(b);
        } else {
            const Transform& t = rb.transform();
            unsigned v = t.version();
            if (v != b.version || t.parent() != b.parent) {
                // Game code moved the object: the body goes there, a kinematic one too with no
                // speed of its own from the move. Whether a query synced it before the step or
                // the step's sync did must not change what the step does.
                btTransform to = bodyPoseFromObject(b);
                b.body->setWorldTransform(to);
                b.body->setInterpolationWorldTransform(to);
                b.previous = b.current = to;
                b.version = v;
                b.parent = t.parent();
                if (!b.posesDirty && b.inWorld) world.updateSingleAabb(b.body.get());
            }
            if (b.posesDirty) updateChildPoses(b);
        }
        if (rb.mass != b.mass && !(b.mass == 1e-4f && rb.mass <= 1e-4f)) applyMass(b);
        if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
            b.drag = rb.drag;
            b.angularDrag = rb.angularDrag;
            auto damping = [](float d) { return std::clamp(d / (1 + d), 0.0f, 0.99f); };
            b.body->setDamping(damping(std::max(b.drag, 0.0f)),
                               damping(std::max(b.angularDrag, 0.0f)));
        }
        if (rb.freezeRotation != b.freeze) {
            b.freeze = rb.freezeRotation;
            b.body->setAngularFactor(b.freeze ? 0.0f : 1.0f);
        }
    }

    // ---- vehicles ----------------------------------------------------------------------
    void syncWheels(BodyRec& b, float dt) {
        if (b.vehicleDirty || (b.vehicle && b.vehicle->wheelCount() != int(b.wheels.size()))) {
            b.vehicle.reset();
            b.vehicleDirty = false;
            if (!b.wheels.empty() && b.inWorld)
                b.vehicle =
                    std::make_unique<RaycastVehicle>(&world, b.body.get(), int(b.wheels.size()));
        }
        if (!b.vehicle) return;
        const Transform& body = b.rb->transform();
        float chassisMass = std::max(b.mass, 1e-4f);
        for (std::size_t i = 0; i < b.wheels.size(); ++i) {
            WheelRec& rec = *b.wheels[i];
            WheelCollider& w = *rec.wheel;
            const Transform& wt = w.transform();
            const unsigned inBody = wt.versionBelow(body);
            const Vector3 wheelScale = wt.lossyScale();
            if (!rec.mounted || inBody != rec.versionInBody || !(w.center == rec.center) ||
                !(b.com == rec.com) || !(wheelScale == rec.scale)) {
                Quaternion inv = body.rotation().inverse();
                Vector3 mount = wt.position() + wt.rotation() * scale(w.center, wheelScale);
                rec.connection = inv * (mount - body.position()) - b.com;
                rec.direction = inv * -wt.up();
                rec.axle = inv * -wt.right();
                rec.mounted = true;
                rec.versionInBody = inBody;
                rec.center = w.center;
                rec.com = b.com;
                rec.scale = wheelScale;
            }
            WheelSetup s;
            s.connection = rec.connection;
            s.direction = rec.direction;
            s.axle = rec.axle;
            s.restLength = std::max(w.suspensionDistance, 0.0f);
            s.radius = std::max(w.radius, 0.01f);
            // Bullet's spring and damper work per kilogram of chassis; ours are newtons.
            s.stiffness = std::max(w.suspensionSpring, 0.0f) / chassisMass;
            s.damping = std::max(w.suspensionDamper, 0.0f) / chassisMass;
            s.friction = std::max(w.friction, 0.0f);
            s.maxForce = chassisMass * 100;
            s.engineForce = w.motorTorque / s.radius;
            // A free-rolling tyre loses a little to rolling resistance, so a parked car stays.
            float rolling = kRollingResistance * chassisMass * 9.81f / float(b.wheels.size());
            s.brakeImpulse = (std::max(w.brakeTorque, 0.0f) / s.radius + rolling) * dt;
            s.steer = w.steerAngle * kDeg2Rad;
            b.vehicle->setup(int(i), s);
            if (recording) wheelCalls.push_back({b.id, int(i), s});
        }
    }

    void readWheels(BodyRec& b, float dt) {
        if (!b.vehicle) return;
        for (std::size_t i = 0; i < b.wheels.size(); ++i) {
            WheelCollider& w = *b.wheels[i]->wheel;
            WheelState st = b.vehicle->state(int(i));
            // Bullet damps the spin of a wheel by 1% a step after using it.
            w.rpm_ = st.deltaRotation / 0.99f / dt * 60.0f / (2 * kPi);
            w.spin_ = std::fmod(st.rotation * kRad2Deg, 360.0f);
            w.grounded_ = st.contact;
            w.suspensionLength_ = st.suspensionLength;
            w.hit_ = WheelHit{};
            w.hitColliderId_ = 0;
            if (st.contact) {
                w.hit_.point = st.point;
                w.hit_.normal = st.normal;
                w.hit_.force = st.suspensionForce;
                w.hitColliderId_ = st.colliderId;
            }
        }
    }

    // ---- structure -------------------------------------------------------------------
    void rehome() {
        for (auto& [id, r] : colliders) {
            if (!r->assigned) {
                assign(*r);
                continue;
            }
            BodyRec* owner = r->controller ? nullptr : ownerOf(*r->collider);
            BodyRec* now = r->kind == Kind::Body ? r->body : r->handle.body;
            if (owner != now) {
                r->assigned = false;
                assign(*r);
            }
        }
        for (auto& [id, b] : bodies) b->wheels.clear();
        for (auto& [id, w] : wheels) {
            w->body = nullptr;
            w->mounted = false;
            // A wheel belongs to the nearest body above it; while that one is off, so is it.
            for (Transform* t = &w->wheel->transform(); t; t = t->parent()) {
                if (auto* rb = t->object().getComponent<Rigidbody>()) {
                    auto it = bodyOf.find(rb);
                    if (it != bodyOf.end()) w->body = it->second;
                    break;
                }
            }
            if (w->body) w->body->wheels.push_back(w.get());
        }
        wheeledList.clear();
        for (auto& [id, b] : bodies) {
            b->vehicleDirty = true;
            if (!b->wheels.empty() || b->vehicle) wheeledList.push_back(b.get());
        }
        structureDirty = false;
        groupsDirty = true;
    }

    void refreshLists() {
        if (!listsDirty) return;
        colliderList.clear();
        for (auto& [id, r] : colliders) colliderList.push_back(r.get());
        bodyList.clear();
        for (auto& [id, b] : bodies) bodyList.push_back(b.get());
        listsDirty = false;
        groupsDirty = true;
    }

    static bool isScenery(const ColliderRec& r) {
        return r.assigned && r.placed && !r.controller && !r.body && !r.handle.body &&
               (r.kind == Kind::Static || r.kind == Kind::Trigger);
    }

    void regroup() {
        movingList.clear();
        scenery.clear();
        for (ColliderRec* r : colliderList) {
            if (!isScenery(*r)) {
                movingList.push_back(r);
                continue;
            }
            const Transform* root = r->transform;
            while (root->parent()) root = root->parent();
            auto g = std::find_if(scenery.begin(), scenery.end(),
                                  [root](const SceneryGroup& s) { return s.root == root; });
            if (g == scenery.end()) {
                scenery.push_back({root, root->treeVersion(), {}});
                g = scenery.end() - 1;
            }
            g->members.push_back(r);
        }
        groupsDirty = false;
    }

    // Scenery whose hierarchy held still: a new shape, centre or trigger flag is all that can
    // have changed, and syncCollider() takes it from there.
    void syncStillScenery(ColliderRec& r) {
        const Collider& c = *r.collider;
        if (c.isTrigger != r.trigger || !c.hasShape(r.built) || !(c.center == r.center))
            syncCollider(r, false);
    }

    void syncColliders(bool forStep) {
        const bool reparented = Transform::parentChangeCount() != syncedParents;
        if (reparented || groupsDirty) {
            for (ColliderRec* r : colliderList) syncCollider(*r, reparented);
            regroup();
            return;
        }
        const std::size_t n = movingList.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (i + 8 < n) __builtin_prefetch(movingList[i + 8]);
            if (i + 4 < n) {
                __builtin_prefetch(movingList[i + 4]->collider);
                __builtin_prefetch(movingList[i + 4]->transform);
            }
            syncCollider(*movingList[i], false);
        }
        syncScenery(forStep);
    }

    void sync(bool forStep) {
        refreshLists();
        if (structureDirty) rehome();
        syncColliders(forStep);
        // A town's traffic is thousands of records, components, objects and library bodies
        // spread over the heap: the passes over them ask for those a few places ahead.
        const std::size_t n = bodyList.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (i + 8 < n) __builtin_prefetch(bodyList[i + 8]);
            if (i + 4 < n) {
                __builtin_prefetch(bodyList[i + 4]->rb);
                __builtin_prefetch(bodyList[i + 4]->body.get());
            }
            if (i + 2 < n) __builtin_prefetch(&bodyList[i + 2]->rb->transform());
            syncBody(*bodyList[i]);
        }
        if (forStep)
            for (BodyRec* b : wheeledList) syncWheels(*b, lastStep);
        retired.clear();
        syncedChanges = sceneryChanges = Transform::changeCount();
        syncedParents = Transform::parentChangeCount();
    }

    void syncForQuery() {
        if (structureDirty || syncedChanges != Transform::changeCount()) sync(false);
    }

    // Brings only the scenery up to date, for queries that see nothing else: the bodies,
    // characters and what rides them wait for the next full sync. A change of structure or of
    // parents may turn scenery into something else, so it takes the full sync.
    void syncSceneryForQuery() {
        const unsigned long long changes = Transform::changeCount();
        if (structureDirty || listsDirty || groupsDirty ||
            Transform::parentChangeCount() != syncedParents)
            return syncForQuery();
        if (changes == syncedChanges || changes == sceneryChanges) return;
        syncScenery(false);
        if (structureDirty || groupsDirty) return syncForQuery();
        sceneryChanges = changes;
    }

    // Scenery that moved goes where it is now. The fields of scenery that held still are
    // compared for the step alone: a town has hundreds of such colliders, the camera's look-out
    // syncs for its rays every frame, and a query never saw a new shape of scenery that no move
    // came with before the step anyway (see syncForQuery).
    void syncScenery(bool forStep) {
        for (SceneryGroup& g : scenery) {
            if (g.root->treeVersion() == g.treeVersion) {
                if (!forStep) continue;
                // Hundreds of records and components spread over the heap, each read for a
                // few fields: ask for them a few places ahead.
                const std::size_t n = g.members.size();
                for (std::size_t i = 0; i < n; ++i) {
                    if (i + 8 < n) __builtin_prefetch(g.members[i + 8]);
                    if (i + 4 < n) __builtin_prefetch(g.members[i + 4]->collider);
                    syncStillScenery(*g.members[i]);
                }
            } else {
                for (ColliderRec* r : g.members) syncCollider(*r, false);
                g.treeVersion = g.root->treeVersion();
            }
        }
    }

    // ---- stepping ----------------------------------------------------------------------
    void applyPending(BodyRec& b, float dt) {
        Rigidbody& rb = *b.rb;
        if (!b.kinematic) {
            btRigidBody& body = *b.body;
            Vector3 dv = rb.deltaV_ + rb.acceleration_ * dt + rb.impulse_ / b.mass;
            Vector3 dw = rb.deltaW_ + rb.angularAcceleration_ * dt;
            if (!(dv == Vector3{})) body.setLinearVelocity(body.getLinearVelocity() + bt(dv));
            if (!(dw == Vector3{})) body.setAngularVelocity(body.getAngularVelocity() + bt(dw));
            if (!(rb.torqueImpulse_ == Vector3{})) body.applyTorqueImpulse(bt(rb.torqueImpulse_));
            if (!(rb.force_ == Vector3{})) body.applyCentralForce(bt(rb.force_));
            if (!(rb.torque_ == Vector3{})) body.applyTorque(bt(rb.torque_));
        }
        rb.force_ = rb.acceleration_ = rb.impulse_ = rb.deltaV_ = Vector3{};
        rb.torque_ = rb.angularAcceleration_ = rb.torqueImpulse_ = rb.deltaW_ = Vector3{};
    }

    void writeObject(BodyRec& b, const btTransform& bodyPose) {
        btTransform o = bodyPose * comOffset(b.com).inverse();
        Transform& t = b.rb->transform();
        t.setPosition(hv(o.getOrigin()));
        t.setRotation(hq(o.getRotation()));
        b.version = t.version();
        // The body's own colliders moved with it; they need no new placement.
        for (ColliderRec* r : b.solids) r->version = r->collider->transform().version();
    }

    void step(float dt) {
        lastStep = dt;
        refreshLists();
        for (BodyRec* b : bodyList) {
            if (!b->inWorld) continue;
            applyPending(*b, dt);
            b->stepVelocity = b->body->getLinearVelocity();
            b->stepSpin = b->body->getAngularVelocity();
            b->stepCenter = b->body->getCenterOfMassPosition();
        }
        if (recording) recordCalls();
        for (BodyRec* b : wheeledList)
            if (b->vehicle && b->inWorld && !b->kinematic) b->vehicle->update(dt);
        world.stepSimulation(dt, 0, dt);
        for (BodyRec* b : bodyList) {
            if (!b->inWorld) continue;
            readWheels(*b, dt);
            if (b->kinematic) continue;
            // Bullet bounded the body where the step began; queries need where it ended.
            world.updateSingleAabb(b->body.get());
            b->previous = b->current;
            b->current = b->body->getWorldTransform();
            if (b->rb->interpolation == RigidbodyInterpolation::None) writeObject(*b, b->current);
        }
        if (recording) rememberSeen();
        syncedChanges = Transform::changeCount();
    }

    // ---- benchmarks: the library's calls, recorded --------------------------------------
    std::vector<LibraryCalls::Wheel> wheelCalls;  // set up by the sync before this step

    bool changed(const btCollisionObject* o, const btTransform& now) {
        auto it = seen.find(o);
        if (it == seen.end()) return true;
        const btTransform& was = it->second.pose;
        return !(was.getOrigin() == now.getOrigin()) || !(was.getBasis() == now.getBasis());
    }

    static Built builtOf(const ColliderRec& r) {
        Built b;
        if (!r.object) return b;
        b.object = r.object.get();
        b.shape = r.object->getCollisionShape();
        b.flags = r.object->getCollisionFlags();
        return b;
    }
    static Built builtOf(const BodyRec& r) {
        Built b;
        if (!r.inWorld) return b;
        const btRigidBody& body = *r.body;
        b.object = &body;
        b.shape = body.getCollisionShape();
        b.flags = body.getCollisionFlags();
        b.inverseMass = body.getInvMass();
        b.linearDamping = body.getLinearDamping();
        b.angularDamping = body.getAngularDamping();
        b.gravity = body.getGravity();
        b.angularFactor = body.getAngularFactor();
        // A child moved within its body: the compound holds, its children's places do not.
        for (int i = 0; i < r.compound->getNumChildShapes(); ++i) {
            const btTransform& t = r.compound->getChildTransform(i);
            b.childPlaces += t.getOrigin() * btScalar(i + 1) + t.getBasis().getRow(0) +
                             t.getBasis().getRow(1) * btScalar(2);
        }
        return b;
    }
    // The library's objects as they are now, against what the last recorded step left.
    void takeBuilt(std::vector<LibraryCalls::Change>* changes) {
        std::map<std::pair<bool, int>, Built> now;
        for (auto& [id, r] : colliders)
            if (r->object) now[{false, id}] = builtOf(*r);
        for (auto& [id, b] : bodies)
            if (b->inWorld) now[{true, id}] = builtOf(*b);
        if (changes) {
            for (auto& [key, was] : built)
                if (!now.count(key)) changes->push_back({key.second, key.first, false});
            for (auto& [key, is] : now) {
                auto it = built.find(key);
                if (it == built.end() || !(it->second == is))
                    changes->push_back({key.second, key.first, true});
            }
        }
        built = std::move(now);
    }

    void recordCalls() {
        LibraryCalls::Step& s = recording->steps.emplace_back();
        takeBuilt(&s.changes);
        auto pose = [&](int id, bool body, const btTransform& t) {
            s.poses.push_back({id, body, hv(t.getOrigin()), hq(t.getRotation())});
        };
        for (auto& [id, r] : colliders)
            if (r->object && changed(r->object.get(), r->object->getWorldTransform()))
                pose(id, false, r->object->getWorldTransform());
        for (auto& [id, b] : bodies) {
            if (!b->inWorld) continue;
            const btRigidBody& body = *b->body;
            if (changed(&body, body.getWorldTransform())) pose(id, true, body.getWorldTransform());
            if (b->kinematic) continue;
            auto it = seen.find(&body);
            bool pushed = it == seen.end() || !(it->second.velocity == body.getLinearVelocity()) ||
                          !(it->second.spin == body.getAngularVelocity()) ||
                          !body.getTotalForce().isZero() || !body.getTotalTorque().isZero();
            if (pushed)
                s.pushes.push_back({id, hv(body.getLinearVelocity()), hv(body.getAngularVelocity()),
                                    hv(body.getTotalForce()), hv(body.getTotalTorque())});
        }
        s.wheels = wheelCalls;
        wheelCalls.clear();
    }

    void rememberSeen() {
        for (auto& [id, r] : colliders)
            if (r->object) seen[r->object.get()].pose = r->object->getWorldTransform();
        for (auto& [id, b] : bodies)
            if (b->inWorld)
                seen[b->body.get()] = {b->body->getWorldTransform(), b->body->getLinearVelocity(),
                                       b->body->getAngularVelocity()};
    }

    void presentPoses(float alpha, float dt) {
        refreshLists();
        for (BodyRec* b : bodyList) {
            if (!b->inWorld || b->kinematic) continue;
            auto mode = b->rb->interpolation;
            if (mode == RigidbodyInterpolation::None) continue;
            btTransform shown = b->current;
            if (mode == RigidbodyInterpolation::Interpolate) {
                shown.setOrigin(b->previous.getOrigin().lerp(b->current.getOrigin(), alpha));
                shown.setRotation(b->previous.getRotation().slerp(b->current.getRotation(), alpha));
            } else {
                shown.setOrigin(b->current.getOrigin() +
                                b->body->getLinearVelocity() * (alpha * dt));
            }
            writeObject(*b, shown);
        }
        syncedChanges = Transform::changeCount();
    }

    ColliderRec* controllerRec(CharacterController& cc);

    // ---- contacts ----------------------------------------------------------------------
    int colliderIdOf(const Handle& h, int childIndex) const {
        if (h.kind != Kind::Body) return h.colliderId;
        const btCompoundShape* c = h.body->compound.get();
        if (!c || childIndex < 0 || childIndex >= c->getNumChildShapes()) return 0;
        return c->getChildShape(childIndex)->getUserIndex();
    }

    static btVector3 pointVelocity(const Handle& h, btVector3 p) {
        if (h.kind != Kind::Body) return btVector3(0, 0, 0);
        const BodyRec& b = *h.body;
        return b.stepVelocity + b.stepSpin.cross(p - b.stepCenter);
    }

    static bool dynamicBody(const Handle& h) { return h.kind == Kind::Body && !h.body->kinematic; }

    // One touching point as found, before points are grouped by pair.
    struct FoundPoint {
        int a, b, order;
        bool trigger;
        Vector3 relativeVelocity;
        ContactPoint point;
    };
    std::vector<FoundPoint> found;  // kept between steps for its storage

    void collectContacts(std::vector<RawContact>& out) {
        found.clear();
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const Handle* ha = handleOf(m->getBody0());
            const Handle* hb = handleOf(m->getBody1());
            if (!ha || !hb) continue;
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& p = m->getContactPoint(j);
                if (p.getDistance() > kTouch) continue;
                int ia = colliderIdOf(*ha, p.m_index0), ib = colliderIdOf(*hb, p.m_index1);
                if (!ia || !ib || ia == ib) continue;
                // A trigger is an object of its own (never a child of a body's compound).
                bool trigger = ha->kind == Kind::Trigger || hb->kind == Kind::Trigger;
                if (!trigger && !dynamicBody(*ha) && !dynamicBody(*hb)) continue;
                bool swap = ia > ib;
                btVector3 at = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
                btVector3 rel = pointVelocity(*ha, at) - pointVelocity(*hb, at);
                // Bullet's normal points from B towards A.
                Vector3 normal = hv(p.m_normalWorldOnB);
                found.push_back({std::min(ia, ib),
                                 std::max(ia, ib),
                                 int(found.size()),
                                 trigger,
                                 swap ? -hv(rel) : hv(rel),
                                 {hv(at), swap ? -normal : normal, p.getDistance()}});
            }
        }
        // By pair, then in the order found: a pair's first point gives its relative velocity.
        std::sort(found.begin(), found.end(), [](const FoundPoint& x, const FoundPoint& y) {
            if (x.a != y.a) return x.a < y.a;
            if (x.b != y.b) return x.b < y.b;
            return x.order < y.order;
        });
        for (std::size_t i = 0; i < found.size(); ++i) {
            const FoundPoint& f = found[i];
            if (i == 0 || f.a != out.back().a || f.b != out.back().b) {
                RawContact& c = out.emplace_back();
                c.a = f.a;
                c.b = f.b;
                c.trigger = f.trigger;
                c.relativeVelocity = f.relativeVelocity;
            }
            RawContact& c = out.back();
            if (c.pointCount < RawContact::kMaxPoints)
                c.points[std::size_t(c.pointCount++)] = f.point;
        }
    }
};

// ---- the public face -------------------------------------------------------------------

PhysicsBackend::PhysicsBackend(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}
PhysicsBackend::~PhysicsBackend() = default;

void PhysicsBackend::addCollider(Collider& c) {
    Impl& m = *impl_;
    if (auto* w = dynamic_cast<WheelCollider*>(&c)) {
        if (m.wheelOf.count(w)) return;
        auto rec = std::make_unique<WheelRec>();
        rec->wheel = w;
        rec->id = c.physicsId();
        m.wheelOf[w] = rec.get();
        m.wheels[rec->id] = std::move(rec);
        m.structureDirty = true;
        return;
    }
    if (m.colliderOf.count(&c)) return;
    auto rec = std::make_unique<ColliderRec>();
    rec->collider = &c;
    rec->transform = &c.transform();
    rec->id = c.physicsId();
    rec->controller = dynamic_cast<CharacterController*>(&c) != nullptr;
    rec->center = c.center;
    m.colliderOf[&c] = rec.get();
    m.colliders[rec->id] = std::move(rec);
    m.listsDirty = true;
    m.structureDirty = true;
}

void PhysicsBackend::removeCollider(Collider& c) {
    Impl& m = *impl_;
    if (auto* w = dynamic_cast<WheelCollider*>(&c)) {
        auto it = m.wheelOf.find(w);
        if (it == m.wheelOf.end()) return;
        WheelRec* rec = it->second;
        if (rec->body) {
            auto& list = rec->body->wheels;
            list.erase(std::remove(list.begin(), list.end(), rec), list.end());
            rec->body->vehicleDirty = true;
        }
        w->grounded_ = false;
        w->rpm_ = 0;
        m.wheels.erase(rec->id);
        m.wheelOf.erase(it);
        m.structureDirty = true;
        return;
    }
    auto it = m.colliderOf.find(&c);
    if (it == m.colliderOf.end()) return;
    ColliderRec* rec = it->second;
    m.unplace(*rec);
    if (rec->shape) m.retired.push_back(std::move(rec->shape));
    m.colliderOf.erase(it);
    m.colliders.erase(rec->id);
    m.listsDirty = true;
    m.structureDirty = true;
}

void PhysicsBackend::addBody(Rigidbody& rb) {
    Impl& m = *impl_;
    if (m.bodyOf.count(&rb)) return;
    auto rec = std::make_unique<BodyRec>();
    rec->rb = &rb;
    rec->id = rb.physicsId_;
    rec->handle = Handle{Kind::Body, 0, rec.get()};
    rec->kinematic = rb.isKinematic;
    rec->gravity = rb.useGravity;
    rec->com = rb.centerOfMass;
    rb.kinematicApplied_ = rec->kinematic;
    m.bodyOf[&rb] = rec.get();
    m.bodies[rec->id] = std::move(rec);
    m.listsDirty = true;
    rb.inWorld_ = true;
    m.structureDirty = true;
}

void PhysicsBackend::removeBody(Rigidbody& rb) {
    Impl& m = *impl_;
    auto it = m.bodyOf.find(&rb);
    if (it == m.bodyOf.end()) return;
    BodyRec* b = it->second;
    if (b->body) {
        rb.velocity_ = hv(b->pendingVelocity.value_or(b->body->getLinearVelocity()));
        rb.angularVelocity_ = hv(b->pendingSpin.value_or(b->body->getAngularVelocity()));
    }
    m.dropBody(*b);
    // Its colliders go back to the scene at the next sync; until then nothing sees them.
    for (auto& [id, r] : m.colliders) {
        if (r->body == b || r->handle.body == b) {
            if (r->object) {
                m.world.removeCollisionObject(r->object.get());
                r->object.reset();
            }
            r->body = nullptr;
            r->handle.body = nullptr;
            r->assigned = false;
            r->placed = false;
        }
    }
    for (auto& [id, w] : m.wheels)
        if (w->body == b) w->body = nullptr;
    // Shapes stay with their collider records; the compound goes with the body.
    auto& wheeled = m.wheeledList;
    wheeled.erase(std::remove(wheeled.begin(), wheeled.end(), b), wheeled.end());
    m.bodyOf.erase(it);
    m.bodies.erase(b->id);
    m.listsDirty = true;
    rb.inWorld_ = false;
    m.structureDirty = true;
}

void PhysicsBackend::sync(bool forStep) {
    impl_->sync(forStep);
}
void PhysicsBackend::step(float dt) {
    impl_->step(dt);
}
void PhysicsBackend::recordLibraryCalls(LibraryCalls* into) {
    impl_->recording = into;
    impl_->seen.clear();
    impl_->takeBuilt(nullptr);  // changes count from here
    impl_->wheelCalls.clear();
}
void PhysicsBackend::collectContacts(std::vector<RawContact>& out) {
    impl_->collectContacts(out);
}
void PhysicsBackend::presentPoses(float alpha, float dt) {
    impl_->presentPoses(alpha, dt);
}

bool PhysicsBackend::raycast(const Ray& ray, float maxDistance, QueryTriggers triggers,
                             QueryColliders colliders, RaycastHit& hit,
                             Collider* (*lookup)(void*, int), void* ctx) {
    hit = RaycastHit{};
    Vector3 dir = ray.direction.normalized();
    if (dir.sqrMagnitude() == 0 || !(maxDistance > 0)) return false;
    const bool sceneryOnly = colliders == QueryColliders::Scenery;
    if (sceneryOnly)
        impl_->syncSceneryForQuery();
    else
        impl_->syncForQuery();
    float length = std::min(maxDistance, kLongestRay);
    QueryHit q;
    if (!physics_query::castRay(&impl_->world, ray.origin, ray.origin + dir * length,
                                triggers == QueryTriggers::Collide, q, nullptr, true, sceneryOnly))
        return false;
    Collider* c = lookup(ctx, q.colliderId);
    if (!c) return false;
    hit.collider = c->object().refTo(c);
    hit.distance = length * q.fraction;
    hit.point = ray.origin + dir * hit.distance;
    hit.normal = q.normal;
    return true;
}

ColliderRec* PhysicsBackend::Impl::controllerRec(CharacterController& cc) {
    syncForQuery();
    auto it = colliderOf.find(&cc);
    if (it == colliderOf.end() || !it->second->shape || !it->second->object) return nullptr;
    return it->second;
}

bool PhysicsBackend::sweepController(CharacterController& cc, Vector3 from, Vector3 to,
                                     SweepHit& hit) {
    ColliderRec* r = impl_->controllerRec(cc);
    if (!r) return false;
    QueryHit q;
    if (!physics_query::sweep(&impl_->world, r->shape->native(), r->object.get(), from, to, q))
        return false;
    hit.distance = (to - from).magnitude() * q.fraction;
    hit.point = q.point;
    hit.normal = q.normal;
    hit.colliderId = q.colliderId;
    return true;
}

Vector3 PhysicsBackend::depenetrate(CharacterController& cc, Vector3 center) {
    ColliderRec* r = impl_->controllerRec(cc);
    return r ? physics_query::pushOut(&impl_->world, r->object.get(), center) : center;
}

void PhysicsBackend::placeController(CharacterController& cc) {
    Impl& m = *impl_;
    auto it = m.colliderOf.find(&cc);
    if (it == m.colliderOf.end() || !it->second->object) return;
    ColliderRec& r = *it->second;
    r.object->setWorldTransform(Impl::colliderPose(r));
    m.world.updateSingleAabb(r.object.get());
    r.version = cc.transform().version();
    r.parent = cc.transform().parent();
}

Vector3 PhysicsBackend::velocity(const Rigidbody& rb) const {
    auto it = impl_->bodyOf.find(&rb);
    if (it == impl_->bodyOf.end() || !it->second->body) return rb.velocity_;
    const BodyRec& b = *it->second;
    if (rb.isKinematic && !b.kinematic) return {};
    if (!rb.isKinematic && b.kinematic) return hv(b.pendingVelocity.value_or(btVector3(0, 0, 0)));
    return hv(b.body->getLinearVelocity());
}

// The flag game code set counts, not the one the last sync applied: a body just made dynamic
// keeps the velocity for the sync that switches it; one just made kinematic loses it there.
void PhysicsBackend::setVelocity(Rigidbody& rb, Vector3 v) {
    auto it = impl_->bodyOf.find(&rb);
    if (it == impl_->bodyOf.end() || !it->second->body) {
        rb.velocity_ = v;
        return;
    }
    BodyRec& b = *it->second;
    if (b.kinematic) {
        if (!rb.isKinematic) b.pendingVelocity = bt(v);
        return;
    }
    b.body->setLinearVelocity(bt(v));
}

Vector3 PhysicsBackend::angularVelocity(const Rigidbody& rb) const {
    auto it = impl_->bodyOf.find(&rb);
    if (it == impl_->bodyOf.end() || !it->second->body) return rb.angularVelocity_;
    const BodyRec& b = *it->second;
    if (rb.isKinematic && !b.kinematic) return {};
    if (!rb.isKinematic && b.kinematic) return hv(b.pendingSpin.value_or(btVector3(0, 0, 0)));
    return hv(b.body->getAngularVelocity());
}

void PhysicsBackend::setAngularVelocity(Rigidbody& rb, Vector3 w) {
    auto it = impl_->bodyOf.find(&rb);
    if (it == impl_->bodyOf.end() || !it->second->body) {
        rb.angularVelocity_ = w;
        return;
    }
    BodyRec& b = *it->second;
    if (b.kinematic) {
        if (!rb.isKinematic) b.pendingSpin = bt(w);
        return;
    }
    b.body->setAngularVelocity(bt(w));
}

Vector3 PhysicsBackend::worldCenterOfMass(const Rigidbody& rb) const {
    auto it = impl_->bodyOf.find(&rb);
    if (it == impl_->bodyOf.end() || !it->second->body)
        return rb.transform().position() + rb.transform().rotation() * rb.centerOfMass;
    return hv(it->second->body->getCenterOfMassPosition());
}

Vector3 PhysicsBackend::gravity() const {
    return impl_->gravity;
}

void PhysicsBackend::setGravity(Vector3 g) {
    Impl& m = *impl_;
    m.gravity = g;
    m.world.setGravity(bt(g));
    for (auto& [id, b] : m.bodies)
        if (b->body) b->body->setGravity(b->gravity && !b->kinematic ? bt(g) : btVector3(0, 0, 0));
}

}  // namespace host
