// Simulation cost of one headless frame of a ladder level (behaviours, routines, physics and
// its events, drawing-free), against a program written on the physics library alone that
// builds the same level and steps it with the same inputs; and the frame of the level with a
// hundred times its traffic. The level is a flag: --scene=NAME (default level15), --ladder=FILE,
// --script=FILE (input played from the first frame, as a headless run plays it), --warmup=FRAMES,
// --pilot=0 (no autopilot: the level waits at its intro). The autopilot's own work is not timed.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LevelRun.h"
#include "host/core/Behaviour.h"
#include "host/physics/CharacterController.h"
#include "host/physics/Collider.h"
#include "host/physics/PhysicsBackend.h"
#include "host/physics/PhysicsVehicle.h"
#include "host/physics/PhysicsWorld.h"
#include "host/physics/Rigidbody.h"
#include "host/physics/WheelCollider.h"

namespace {

// Microseconds per frame of each repetition, as reported, for the ratio printed at the end.
std::vector<double> runtimeMicros, bareMicros, runtimeMedianFrames, bareMedianFrames;

// Frames timed after the warm-up: a level lasts a few thousand, so the count is fixed rather
// than grown until a time is reached.
constexpr int kFrames = 3000;

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Times each frame by the wall clock. The mean per frame is what the benchmark reports; the
// median frame goes beside it as a counter: on a shared machine a frame now and then waits for
// its core, and one wait of a few milliseconds moves the mean of 3,000 frames by a microsecond.
class FrameTimer {
  public:
    explicit FrameTimer(benchmark::State& state) : state_(state) { micros_.reserve(kFrames); }
    ~FrameTimer() {
        if (!micros_.empty()) state_.counters["median_frame_us"] = median(micros_);
    }
    void start() { t0_ = std::chrono::steady_clock::now(); }
    void stop() {
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0_).count();
        state_.SetIterationTime(s);
        micros_.push_back(s * 1e6);
    }

  private:
    benchmark::State& state_;
    std::vector<double> micros_;
    std::chrono::steady_clock::time_point t0_;
};

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            const std::string name = r.benchmark_name();
            auto medianFrame = [&r] {
                auto it = r.counters.find("median_frame_us");
                return it == r.counters.end() ? 0.0 : double(it->second);
            };
            if (name.rfind("BM_RuntimeFrame/", 0) == 0) {
                runtimeMicros.push_back(r.GetAdjustedRealTime());
                runtimeMedianFrames.push_back(medianFrame());
            }
            if (name.rfind("BM_BareBullet/1/", 0) == 0) {
                bareMicros.push_back(r.GetAdjustedRealTime());
                bareMedianFrames.push_back(medianFrame());
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

std::string contents(const host::Scene& s) {
    int bodies = 0, colliders = 0, wheels = 0, behaviours = 0;
    for (const host::Component* c : s.componentsInOrder()) {
        bodies += dynamic_cast<const host::Rigidbody*>(c) != nullptr;
        wheels += dynamic_cast<const host::WheelCollider*>(c) != nullptr;
        colliders += dynamic_cast<const host::Collider*>(c) != nullptr;
        behaviours += dynamic_cast<const host::Behaviour*>(c) != nullptr;
    }
    return bench::levelFlags().scene + ": " + std::to_string(s.allObjects().size()) + " objects, " +
           std::to_string(behaviours) + " behaviours, " + std::to_string(bodies) + " bodies, " +
           std::to_string(colliders) + " colliders, " + std::to_string(wheels) + " wheels";
}

// The level opened and warmed up as the timed frames are, and its physics world; null, with the
// benchmark skipped and why, when either fails.
host::PhysicsWorld* warmedUpWorld(bench::LevelRun& run, benchmark::State& state) {
    if (std::string error = run.open(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    run.frames(bench::levelFlags().warmup);
    host::PhysicsWorld* world = run.scene() ? host::PhysicsWorld::find(*run.scene()) : nullptr;
    if (!world) state.SkipWithError("the level has no physics world");
    return world;
}

void BM_RuntimeFrame(benchmark::State& state) {
    bench::LevelRun run;
    if (std::string error = run.open(); !error.empty()) return state.SkipWithError(error.c_str());
    run.frames(bench::levelFlags().warmup);
    FrameTimer timer(state);
    for (auto _ : state) {
        run.input();  // the autopilot's decisions are not the game's cost
        timer.start();
        run.gameFrame();
        timer.stop();
    }
    if (!run.playing()) state.SkipWithError("the level ended before the timed frames did");
    if (run.scene()) state.SetLabel(contents(*run.scene()));
}
BENCHMARK(BM_RuntimeFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(kFrames);

// The level with one of its groups copied: the copies on a grid of towns 300 m apart, ten a
// row, then played and timed as BM_RuntimeFrame is. The "traffic" group holds the cars, the
// walkers and the paths they follow, so each copy's cars and walkers follow their own paths.
void copiedGroupFrame(benchmark::State& state, const char* group, int copies) {
    bench::LevelRun run;
    if (std::string error = run.open(); !error.empty()) return state.SkipWithError(error.c_str());
    host::Object* source = run.scene() ? run.scene()->find(group) : nullptr;
    if (!source) return state.SkipWithError("the level has no such group");
    const host::Vector3 at = source->transform().position();
    const host::Quaternion turn = source->transform().rotation();
    for (int i = 1; i < copies; ++i)
        run.scene()->instantiate(
            *source, at + host::Vector3{float(i % 10) * 300, 0, float(i / 10) * 300}, turn);
    run.frames(bench::levelFlags().warmup);
    FrameTimer timer(state);
    for (auto _ : state) {
        run.input();
        timer.start();
        run.gameFrame();
        timer.stop();
    }
    if (!run.playing()) state.SkipWithError("the level ended before the timed frames did");
    int cars = 0, walkers = 0, colliders = 0;
    for (host::Component* c : run.scene()->componentsInOrder()) {
        const bool body = dynamic_cast<host::Rigidbody*>(c) != nullptr;
        cars += body && c->object().tag == "traffic";
        walkers += body && c->object().tag == "walkers";
        colliders += dynamic_cast<host::Collider*>(c) != nullptr;
    }
    state.SetLabel(std::to_string(cars) + " traffic cars, " + std::to_string(walkers) +
                   " walkers, " + std::to_string(colliders) + " colliders");
}

// A hundred times level15's traffic: 1,000 cars and 1,000 walkers.
void BM_RuntimeFrameHundredfoldTraffic(benchmark::State& state) {
    copiedGroupFrame(state, "traffic", 100);
}
BENCHMARK(BM_RuntimeFrameHundredfoldTraffic)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(kFrames);

// Ten times its buildings: 300 static blocks.
void BM_RuntimeFrameTenfoldBuildings(benchmark::State& state) {
    copiedGroupFrame(state, "buildings", 10);
}
BENCHMARK(BM_RuntimeFrameTenfoldBuildings)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(kFrames);

// ---- the baseline: the level on the physics library alone -------------------------------------
//
// A program written on Bullet by hand. The loaded level's colliders, bodies and wheels are read
// once as plain values (LevelParts) and built with the library's own calls (statics as bodies of
// no mass, asleep; triggers without contact response; each body a compound of its colliders; a
// raycast vehicle for each body with wheels), then stepped with the inputs the game handed the
// library in its run (see LibraryCalls), none of them going through the runtime. What the game
// switched on, off or built anew during the run (rings lit, a car taken out, a body made
// dynamic) is built the same way from the recording run's parts of that frame. Which pairs are
// tested follows the game's rules, as collision groups and masks: scenery meets only dynamic
// bodies and triggers that ride one, characters and kinematic bodies do not meet scenery, a
// trigger does not meet its own body, nor a body one it carries in its hierarchy.

struct ColliderPart {
    int id = 0;
    host::ColliderShape::Kind kind = host::ColliderShape::Kind::None;
    host::Vector3 size;  // box edges
    float radius = 0, height = 0;
    int direction = 1;
    host::Vector3 scale;   // the object's, unsigned
    host::Vector3 centre;  // scaled, in the object's frame
    host::Vector3 position;
    host::Quaternion rotation;
    bool trigger = false, character = false;
};

struct BodyPart {
    int id = 0;
    std::string path;
    host::Vector3 position, com;
    host::Quaternion rotation;
    float mass = 1, drag = 0, angularDrag = 0;
    bool kinematic = false, freeze = false, gravity = true;
    host::Vector3 velocity, spin;
    std::vector<ColliderPart> solids, triggers;  // by id
    int wheels = 0;
    std::vector<int> kin;  // bodies above or below it in its hierarchy: the two do not meet
};

struct LevelParts {
    std::vector<BodyPart> bodies;     // by id
    std::vector<ColliderPart> alone;  // scenery, triggers and characters of their own, by id
};

ColliderPart partOf(const host::Collider& c) {
    const host::ColliderShape s = c.shape();
    const host::Transform& t = c.transform();
    ColliderPart p;
    p.id = c.physicsId();
    p.kind = s.kind;
    p.size = s.size;
    p.radius = s.radius;
    p.height = s.height;
    p.direction = s.direction;
    const host::Vector3 k = t.lossyScale();
    p.scale = {std::fabs(k.x), std::fabs(k.y), std::fabs(k.z)};
    p.centre = host::scale(c.center, k);
    p.position = t.position();
    p.rotation = t.rotation();
    p.trigger = c.isTrigger;
    p.character = dynamic_cast<const host::CharacterController*>(&c) != nullptr;
    return p;
}

// The scene's live colliders, bodies and wheels, as the game's physics groups them.
LevelParts describe(host::Scene& scene) {
    auto live = [](const host::Component& c) {
        return c.isActiveAndEnabled() && c.object().activeInHierarchy();
    };
    std::map<int, host::Rigidbody*> rigidbodies;  // by id, as the game orders them
    std::map<int, std::size_t> index;
    for (host::Component* c : scene.componentsInOrder())
        if (auto* rb = dynamic_cast<host::Rigidbody*>(c); rb && live(*rb))
            rigidbodies[rb->physicsId()] = rb;
    LevelParts out;
    for (auto& [id, rb] : rigidbodies) {
        BodyPart& b = out.bodies.emplace_back();
        index[id] = out.bodies.size() - 1;
        const host::Transform& t = rb->transform();
        b.id = id;
        b.path = rb->object().path();
        b.position = t.position();
        b.rotation = t.rotation();
        b.com = rb->centerOfMass;
        b.mass = rb->mass;
        b.drag = rb->drag;
        b.angularDrag = rb->angularDrag;
        b.kinematic = rb->isKinematic;
        b.freeze = rb->freezeRotation;
        b.gravity = rb->useGravity;
        b.velocity = rb->velocity();
        b.spin = rb->angularVelocity();
    }
    for (auto& [a, ra] : rigidbodies)
        for (auto& [b, rb] : rigidbodies)
            if (a != b && rb->transform().isChildOf(ra->transform()))
                out.bodies[index[a]].kin.push_back(b), out.bodies[index[b]].kin.push_back(a);
    // A wheel hangs under the nearest body above it.
    auto bodyAbove = [](host::Transform* t) -> host::Rigidbody* {
        for (; t; t = t->parent())
            if (auto* rb = t->object().getComponent<host::Rigidbody>()) return rb;
        return nullptr;
    };
    std::vector<host::Collider*> colliders;
    for (host::Component* c : scene.componentsInOrder())
        if (auto* col = dynamic_cast<host::Collider*>(c); col && live(*col))
            colliders.push_back(col);
    std::sort(colliders.begin(), colliders.end(),
              [](auto* a, auto* b) { return a->physicsId() < b->physicsId(); });
    for (host::Collider* c : colliders) {
        if (auto* w = dynamic_cast<host::WheelCollider*>(c)) {
            host::Rigidbody* rb = bodyAbove(&w->transform());
            if (rb && index.count(rb->physicsId())) ++out.bodies[index[rb->physicsId()]].wheels;
            continue;
        }
        host::Rigidbody* rb =
            dynamic_cast<host::CharacterController*>(c) ? nullptr : c->attachedRigidbody();
        if (rb && index.count(rb->physicsId())) {
            BodyPart& b = out.bodies[index[rb->physicsId()]];
            (c->isTrigger ? b.triggers : b.solids).push_back(partOf(*c));
        } else {
            out.alone.push_back(partOf(*c));
        }
    }
    return out;
}

class BareBulletLevel {
  public:
    BareBulletLevel(const LevelParts& level, bool tunedBroadphase) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        world_.setForceUpdateAllAabbs(false);
        // As the runtime's: new pairs searched once a step, moving bounds grown along the way.
        broadphase_.m_deferedcollide = tunedBroadphase;
        broadphase_.m_prediction = tunedBroadphase ? 0.5f : 0;
        world_.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
        for (const BodyPart& b : level.bodies) buildBody(b);
        for (const ColliderPart& c : level.alone) addStandalone(c, nullptr);
        for (const BodyPart& b : level.bodies)
            for (const ColliderPart& c : b.triggers) addStandalone(c, bodies_[b.id]);
    }
    ~BareBulletLevel() {
        for (int i = world_.getNumCollisionObjects() - 1; i >= 0; --i)
            world_.removeCollisionObject(world_.getCollisionObjectArray()[i]);
    }

    // One step's calls, then the vehicles and the step; how many calls named an object this
    // world lacks. `parts`: the level as the recording run had it after this step's frame, for
    // the objects the step builds anew.
    int step(const host::LibraryCalls::Step& s, float dt, const LevelParts* parts) {
        int skipped = s.changes.empty() ? 0 : change(s.changes, parts);
        for (const host::LibraryCalls::Pose& p : s.poses) {
            btCollisionObject* o = p.body ? find(bodies_, p.id) : find(standalone_, p.id);
            if (!o) {
                ++skipped;
                continue;
            }
            o->setWorldTransform(btTransform(bt(p.rotation), bt(p.origin)));
            world_.updateSingleAabb(o);  // the wheels cast before the step
        }
        for (const host::LibraryCalls::Push& p : s.pushes) {
            btRigidBody* b = find(bodies_, p.body);
            if (!b) {
                ++skipped;
                continue;
            }
            b->setLinearVelocity(bt(p.velocity));
            b->setAngularVelocity(bt(p.spin));
            b->applyCentralForce(bt(p.force));
            b->applyTorque(bt(p.torque));
        }
        for (const host::LibraryCalls::Wheel& w : s.wheels) {
            auto v = vehicles_.find(w.body);
            if (v == vehicles_.end() || w.index >= v->second.vehicle->getNumWheels()) {
                ++skipped;
                continue;
            }
            setUp(*v->second.vehicle, w.index, w.setup);
        }
        for (auto& [id, v] : vehicles_) v.vehicle->updateVehicle(dt);
        world_.stepSimulation(dt, 0, dt);
        return skipped;
    }

    // Each body's centre of mass, by its object's path.
    std::map<std::string, host::Vector3> bodiesAt() const {
        std::map<std::string, host::Vector3> out;
        for (const auto& [id, body] : bodies_) {
            const btVector3& p = body->getCenterOfMassPosition();
            out[paths_.at(id)] = {p.x(), p.y(), p.z()};
        }
        return out;
    }
    int unsupported() const { return unsupported_; }
    int built() const { return built_; }

  private:
    enum Group : int {
        kDynamic = 1,
        kScenery = 2,
        kKinematic = 4,
        kTrigger = 8,         // on its own
        kRidingTrigger = 16,  // under a body
        kCharacter = 32,
    };
    static int maskOf(int group) {
        const int movers = kDynamic | kKinematic | kRidingTrigger | kCharacter;
        switch (group) {
            case kScenery:
                return kDynamic | kRidingTrigger;
            case kKinematic:
            case kCharacter:
                return movers | kTrigger;
            case kTrigger:
                return movers;
            default:
                return movers | kTrigger | kScenery;
        }
    }

    static btVector3 bt(host::Vector3 v) { return {v.x, v.y, v.z}; }
    static btQuaternion bt(host::Quaternion q) { return {q.x, q.y, q.z, q.w}; }
    template <class Map>
    static auto find(const Map& m, int id) -> typename Map::mapped_type {
        auto it = m.find(id);
        return it == m.end() ? nullptr : it->second;
    }

    // What the game took out goes first, then the bodies it built anew, then the objects of
    // their own (a trigger rides a body built in the same step).
    int change(const std::vector<host::LibraryCalls::Change>& changes, const LevelParts* parts) {
        int skipped = 0;
        for (const auto& c : changes)
            if (!c.present) c.body ? removeBody(c.id) : removeStandalone(c.id);
        for (const auto& c : changes) {
            if (!c.present || !c.body) continue;
            const BodyPart* b = nullptr;
            if (parts)
                for (const BodyPart& p : parts->bodies)
                    if (p.id == c.id) b = &p;
            b ? buildBody(*b) : void(++skipped);
        }
        for (const auto& c : changes) {
            if (!c.present || c.body) continue;
            const ColliderPart* part = nullptr;
            btRigidBody* rider = nullptr;
            if (parts) {
                for (const ColliderPart& p : parts->alone)
                    if (p.id == c.id) part = &p;
                for (const BodyPart& b : parts->bodies)
                    for (const ColliderPart& p : b.triggers)
                        if (p.id == c.id) part = &p, rider = find(bodies_, b.id);
            }
            if (!part) {
                ++skipped;
                continue;
            }
            removeStandalone(c.id);
            addStandalone(*part, rider);
        }
        return skipped;
    }

    void removeStandalone(int id) {
        auto it = standalone_.find(id);
        if (it == standalone_.end()) return;
        world_.removeCollisionObject(it->second);  // kept: others may name it as a pair to skip
        standalone_.erase(it);
    }
    void removeBody(int id) {
        auto it = bodies_.find(id);
        if (it == bodies_.end()) return;
        world_.removeRigidBody(it->second);
        bodies_.erase(it);
        vehicles_.erase(id);
    }

    // Wheel rays stand on anything solid but their own chassis and characters.
    struct WheelRays : btVehicleRaycaster {
        btCollisionWorld* world = nullptr;
        const btCollisionObject* chassis = nullptr;
        void* castRay(const btVector3& from, const btVector3& to,
                      btVehicleRaycasterResult& result) override {
            struct Closest : btCollisionWorld::ClosestRayResultCallback {
                using ClosestRayResultCallback::ClosestRayResultCallback;
                const btCollisionObject* chassis = nullptr;
                bool needsCollision(btBroadphaseProxy* p) const override {
                    auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
                    return o != chassis && o->hasContactResponse() &&
                           !(p->m_collisionFilterGroup & kCharacter) &&
                           ClosestRayResultCallback::needsCollision(p);
                }
                btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                                         bool inWorld) override {
                    if (r.m_hitFraction <= 0) return m_closestHitFraction;  // started inside
                    return ClosestRayResultCallback::addSingleResult(r, inWorld);
                }
            } hit(from, to);
            hit.chassis = chassis;
            world->rayTest(from, to, hit);
            if (!hit.hasHit()) return nullptr;
            result.m_hitPointInWorld = hit.m_hitPointWorld;
            result.m_hitNormalInWorld = hit.m_hitNormalWorld.normalized();
            result.m_distFraction = hit.m_closestHitFraction;
            return const_cast<btCollisionObject*>(hit.m_collisionObject);
        }
    };
    struct Vehicle {
        std::unique_ptr<WheelRays> rays;
        std::unique_ptr<btRaycastVehicle> vehicle;
    };

    static void setUp(btRaycastVehicle& v, int wheel, const host::WheelSetup& s) {
        btWheelInfo& info = v.getWheelInfo(wheel);
        info.m_chassisConnectionPointCS = bt(s.connection);
        info.m_wheelDirectionCS = bt(s.direction);
        info.m_wheelAxleCS = bt(s.axle);
        info.m_suspensionRestLength1 = s.restLength;
        info.m_maxSuspensionTravelCm = s.restLength * 100;
        info.m_wheelsRadius = s.radius;
        info.m_suspensionStiffness = s.stiffness;
        info.m_wheelsDampingCompression = s.damping;
        info.m_wheelsDampingRelaxation = s.damping;
        info.m_frictionSlip = s.friction;
        info.m_maxSuspensionForce = s.maxForce;
        v.applyEngineForce(s.engineForce, wheel);
        v.setBrake(s.brakeImpulse, wheel);
        v.setSteeringValue(s.steer, wheel);
    }

    // The collider's shape, scale baked in, or null for the kinds this program leaves out.
    btCollisionShape* shapeOf(const ColliderPart& c) {
        using K = host::ColliderShape::Kind;
        const host::Vector3 k = c.scale;
        btCollisionShape* out = nullptr;
        if (c.kind == K::Box) {
            btVector3 half = bt(host::scale(c.size, k) * 0.5f).absolute();
            auto* box = new btBoxShape(half);
            const float smallest = std::min({half.x(), half.y(), half.z()});
            box->setMargin(std::min(0.04f, std::max(smallest * 0.2f, 1e-4f)));
            out = box;
        } else if (c.kind == K::Sphere) {
            out =
                new btSphereShape(std::max(std::fabs(c.radius) * std::max({k.x, k.y, k.z}), 1e-4f));
        } else if (c.kind == K::Capsule) {
            const int axis = std::clamp(c.direction, 0, 2);
            const float along = axis == 0 ? k.x : axis == 1 ? k.y : k.z;
            const float across = axis == 0   ? std::max(k.y, k.z)
                                 : axis == 1 ? std::max(k.x, k.z)
                                             : std::max(k.x, k.y);
            const float r = std::max(std::fabs(c.radius) * across, 1e-4f);
            const float cylinder = std::max(std::fabs(c.height) * along - 2 * r, 0.0f);
            if (axis == 0) out = new btCapsuleShapeX(r, cylinder);
            if (axis == 1) out = new btCapsuleShape(r, cylinder);
            if (axis == 2) out = new btCapsuleShapeZ(r, cylinder);
        }
        if (!out) {
            ++unsupported_;
            return nullptr;
        }
        ++built_;
        shapes_.emplace_back(out);
        return out;
    }

    // Where the collider's shape sits in the world.
    static btTransform poseOf(const ColliderPart& c, bool upright) {
        if (upright) return btTransform(btQuaternion::getIdentity(), bt(c.position + c.centre));
        return btTransform(bt(c.rotation), bt(c.position + c.rotation * c.centre));
    }

    // Each child's share of the mass goes by the volume of its bounds.
    static btVector3 inertiaOf(const btCompoundShape& c, float mass) {
        const int n = c.getNumChildShapes();
        std::vector<float> volume(static_cast<std::size_t>(n));
        float total = 0;
        for (int i = 0; i < n; ++i) {
            btVector3 lo, hi;
            c.getChildShape(i)->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 e = hi - lo;
            total += volume[std::size_t(i)] = std::max(e.x() * e.y() * e.z(), 1e-9f);
        }
        btVector3 inertia(0, 0, 0);
        for (int i = 0; i < n; ++i) {
            const float m = mass * volume[std::size_t(i)] / total;
            btVector3 own;
            c.getChildShape(i)->calculateLocalInertia(m, own);
            const btMatrix3x3& r = c.getChildTransform(i).getBasis();
            const btVector3 p = c.getChildTransform(i).getOrigin();
            for (int j = 0; j < 3; ++j) {
                float turned = 0;
                for (int a = 0; a < 3; ++a) turned += r[j][a] * r[j][a] * own[a];
                inertia[j] += turned + m * (p.length2() - p[j] * p[j]);
            }
        }
        return inertia.isZero() ? btVector3(1, 1, 1) * (0.1f * mass) : inertia;
    }

    void addStandalone(const ColliderPart& c, btRigidBody* rider) {
        btCollisionShape* shape = shapeOf(c);
        if (!shape) return;
        if (!c.character && !c.trigger) {
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
            info.m_friction = 0.9f;
            auto* ground = new btRigidBody(info);
            ground->setWorldTransform(poseOf(c, false));
            objects_.emplace_back(ground);
            world_.addRigidBody(ground, kScenery, maskOf(kScenery));  // asleep: it has no mass
            standalone_[c.id] = ground;
            return;
        }
        auto* o = new btCollisionObject();
        o->setCollisionShape(shape);
        o->setWorldTransform(poseOf(c, c.character));
        int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
        if (c.trigger && !c.character) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o->setCollisionFlags(flags);
        const int group = c.character ? kCharacter : rider ? kRidingTrigger : kTrigger;
        o->setActivationState(group == kTrigger ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
        objects_.emplace_back(o);
        world_.addCollisionObject(o, group, maskOf(group));
        if (rider) {
            o->setIgnoreCollisionCheck(rider, true);
            rider->setIgnoreCollisionCheck(o, true);
        }
        standalone_[c.id] = o;
    }

    // A body as the part has it; one the world has already keeps its place and motion, as the
    // game's does when its compound, mass or kind changes.
    void buildBody(const BodyPart& b) {
        btTransform pose(bt(b.rotation), bt(b.position));
        pose.getOrigin() += pose.getBasis() * bt(b.com);
        const btTransform inverse = pose.inverse();
        auto* compound = new btCompoundShape(true, int(b.solids.size()));
        shapes_.emplace_back(compound);
        for (const ColliderPart& c : b.solids)
            if (btCollisionShape* s = shapeOf(c))
                compound->addChildShape(inverse * poseOf(c, false), s);
        const float mass = std::max(b.mass, 1e-4f);
        const btVector3 inertia = b.kinematic ? btVector3(0, 0, 0) : inertiaOf(*compound, mass);
        auto damping = [](float d) { return std::clamp(d / (1 + d), 0.0f, 0.99f); };
        btRigidBody* body = find(bodies_, b.id);
        if (body) {
            const bool wasKinematic = body->isKinematicObject();
            world_.removeRigidBody(body);
            body->setCollisionShape(compound);
            body->setMassProps(b.kinematic ? 0 : mass, inertia);
            body->updateInertiaTensor();
            body->setDamping(damping(std::max(b.drag, 0.0f)),
                             damping(std::max(b.angularDrag, 0.0f)));
            if (wasKinematic != b.kinematic) {
                body->setLinearVelocity(btVector3(0, 0, 0));
                body->setAngularVelocity(btVector3(0, 0, 0));
            }
        } else {
            btRigidBody::btRigidBodyConstructionInfo info(b.kinematic ? 0 : mass, nullptr, compound,
                                                          inertia);
            info.m_friction = 0.8f;
            info.m_linearDamping = damping(std::max(b.drag, 0.0f));
            info.m_angularDamping = damping(std::max(b.angularDrag, 0.0f));
            body = new btRigidBody(info);
            objects_.emplace_back(body);
            body->setWorldTransform(pose);
            body->setInterpolationWorldTransform(pose);
            if (!b.kinematic) {
                body->setLinearVelocity(bt(b.velocity));
                body->setAngularVelocity(bt(b.spin));
            }
            body->setActivationState(DISABLE_DEACTIVATION);
            body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        }
        int flags = body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body->setCollisionFlags(flags);
        body->setAngularFactor(b.freeze ? 0.0f : 1.0f);
        const int group = compound->getNumChildShapes() == 0 ? 0
                          : b.kinematic                      ? kKinematic
                                                             : kDynamic;
        world_.addRigidBody(body, group, group ? maskOf(group) : 0);
        body->setGravity(b.gravity && !b.kinematic ? world_.getGravity() : btVector3(0, 0, 0));
        paths_[b.id] = b.path;
        bodies_[b.id] = body;
        for (int other : b.kin)
            if (btRigidBody* o = find(bodies_, other))
                body->setIgnoreCollisionCheck(o, true), o->setIgnoreCollisionCheck(body, true);
        vehicles_.erase(b.id);
        if (b.wheels == 0 || b.kinematic) return;
        Vehicle v;
        v.rays = std::make_unique<WheelRays>();
        v.rays->world = &world_;
        v.rays->chassis = body;
        btRaycastVehicle::btVehicleTuning tuning;
        v.vehicle = std::make_unique<btRaycastVehicle>(tuning, body, v.rays.get());
        v.vehicle->setCoordinateSystem(0, 1, 2);
        for (int i = 0; i < b.wheels; ++i)
            v.vehicle
                ->addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.5f,
                           tuning, false)
                .m_rollInfluence = 0.1f;
        vehicles_[b.id] = std::move(v);
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::map<int, btRigidBody*> bodies_;  // in the world
    std::map<int, btCollisionObject*> standalone_;
    std::map<int, Vehicle> vehicles_;
    std::map<int, std::string> paths_;
    int unsupported_ = 0, built_ = 0;
};

// Where each body's centre of mass is, by object path.
std::map<std::string, host::Vector3> bodiesAt(host::Scene& s) {
    std::map<std::string, host::Vector3> out;
    for (host::Component* c : s.componentsInOrder())
        if (auto* rb = dynamic_cast<host::Rigidbody*>(c); rb && rb->isActiveAndEnabled())
            out[rb->object().path()] = rb->worldCenterOfMass();
    return out;
}

// The level played as BM_RuntimeFrame plays it, while the physics backend writes down what each
// step hands the library; then a second load of the level, warmed up alike, from which the bare
// program reads its colliders, bodies and wheels once. Only the bare program is timed, frame by
// frame as the game stepped: the traffic, walkers and cars get the inputs they got in the game.
// What the game handed the library, step by step, in the timed frames of a run.
struct Recording {
    host::LibraryCalls calls;
    std::vector<std::size_t> frameEnds;  // steps recorded by the end of each frame
    // For each step that built objects anew, the level as it was after that step's frame.
    std::map<std::size_t, std::shared_ptr<const LevelParts>> partsAt;
    std::map<std::string, host::Vector3> bodiesAtEnd;
    float fixedStep = 0;
    long count() const {
        long n = 0;
        for (const host::LibraryCalls::Step& s : calls.steps)
            n += long(s.changes.size() + s.poses.size() + s.pushes.size() + s.wheels.size());
        return n;
    }
    long changes() const {
        long n = 0;
        for (const host::LibraryCalls::Step& s : calls.steps) n += long(s.changes.size());
        return n;
    }
    const LevelParts* partsFor(std::size_t step) const {
        auto it = partsAt.find(step);
        return it == partsAt.end() ? nullptr : it->second.get();
    }
};

// The level played as BM_RuntimeFrame plays it, with the calls written down; false (and the
// benchmark skipped) when it cannot be.
bool record(benchmark::State& state, Recording& out) {
    bench::LevelRun run;
    host::PhysicsWorld* world = warmedUpWorld(run, state);
    if (!world) return false;
    out.fixedStep = world->fixedStep;
    world->backend().recordLibraryCalls(&out.calls);
    for (int i = 0; i < kFrames; ++i) {
        const std::size_t first = out.calls.steps.size();
        run.frame();
        out.frameEnds.push_back(out.calls.steps.size());
        std::shared_ptr<const LevelParts> parts;
        for (std::size_t k = first; k < out.calls.steps.size(); ++k) {
            if (out.calls.steps[k].changes.empty()) continue;
            if (!parts && run.scene()) parts = std::make_shared<LevelParts>(describe(*run.scene()));
            out.partsAt[k] = parts;
        }
    }
    world->backend().recordLibraryCalls(nullptr);
    if (!run.playing()) {
        state.SkipWithError("the level ended before the recording did");
        return false;
    }
    out.bodiesAtEnd = bodiesAt(*run.scene());
    return true;
}

// How far the bare program's bodies end from the game's: the same simulation ends close. A body
// that only one of the two has at the end is infinitely far.
float drift(const BareBulletLevel& bare, const Recording& r) {
    const std::map<std::string, host::Vector3> bareAt = bare.bodiesAt();
    float most = bareAt.size() == r.bodiesAtEnd.size() ? 0 : INFINITY;
    for (const auto& [path, at] : bareAt) {
        auto it = r.bodiesAtEnd.find(path);
        most =
            std::max(most, it == r.bodiesAtEnd.end() ? INFINITY : host::distance(at, it->second));
    }
    return most;
}

void BM_BareBullet(benchmark::State& state) {
    Recording rec;
    if (!record(state, rec)) return;
    const host::LibraryCalls& calls = rec.calls;
    const std::vector<std::size_t>& frameEnds = rec.frameEnds;
    const float fixedStep = rec.fixedStep;
    std::unique_ptr<BareBulletLevel> bare;
    {
        bench::LevelRun run;
        if (!warmedUpWorld(run, state)) return;
        bare = std::make_unique<BareBulletLevel>(describe(*run.scene()), state.range(0) != 0);
    }  // the runtime and its scene are gone before the first timed step
    std::size_t frame = 0, step = 0;
    long skipped = 0, made = 0;
    FrameTimer timer(state);
    for (auto _ : state) {
        const std::size_t end = frameEnds[std::min(frame++, frameEnds.size() - 1)];
        timer.start();
        for (; step < end; ++step)
            skipped += bare->step(calls.steps[step], fixedStep, rec.partsFor(step));
        timer.stop();
    }
    made = rec.count();
    char line[240];
    std::snprintf(line, sizeof line,
                  "%ld calls (%ld objects built anew or taken out), %ld skipped, %d shapes "
                  "built, %d colliders left out; the bodies end up to %.3g m from where the game's "
                  "did",
                  made, rec.changes(), skipped, bare->built(), bare->unsupported(),
                  double(drift(*bare, rec)));
    state.SetLabel(line);
}
// The two in turn, on one load of the level: after the warm-up the bare program reads that load's
// colliders, bodies and wheels, then blocks of frames alternate, the game's frames on the
// runtime, then the same frames on the bare program, so that both meet the same machine (a
// shared one's load changes from second to second). Reports both and their ratio as counters;
// the benchmark's own time is the block's, both sides together.
void BM_RuntimeAgainstBareBullet(benchmark::State& state) {
    constexpr int kBlock = 100;
    Recording rec;
    if (!record(state, rec)) return;
    bench::LevelRun run;
    if (!warmedUpWorld(run, state)) return;
    BareBulletLevel bare(describe(*run.scene()), true);
    std::vector<double> game, library;
    std::size_t frame = 0, step = 0;
    long skipped = 0;
    auto micros = [](auto from) {
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - from)
            .count();
    };
    for (auto _ : state) {
        const auto block = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i) {
            run.input();
            const auto t0 = std::chrono::steady_clock::now();
            run.gameFrame();
            game.push_back(micros(t0));
        }
        for (int i = 0; i < kBlock; ++i) {
            const std::size_t end = rec.frameEnds[std::min(frame++, rec.frameEnds.size() - 1)];
            const auto t0 = std::chrono::steady_clock::now();
            for (; step < end; ++step)
                skipped += bare.step(rec.calls.steps[step], rec.fixedStep, rec.partsFor(step));
            library.push_back(micros(t0));
        }
        state.SetIterationTime(micros(block) * 1e-6);
    }
    if (!run.playing()) return state.SkipWithError("the level ended before the timed frames did");
    auto mean = [](const std::vector<double>& v) {
        double sum = 0;
        for (double x : v) sum += x;
        return v.empty() ? 0 : sum / double(v.size());
    };
    state.counters["runtime_us"] = mean(game);
    state.counters["bare_us"] = mean(library);
    state.counters["ratio"] = mean(game) / mean(library);
    state.counters["runtime_median_us"] = median(game);
    state.counters["bare_median_us"] = median(library);
    state.counters["median_ratio"] = median(game) / median(library);
    char line[200];
    std::snprintf(line, sizeof line,
                  "%ld of %ld calls skipped, %d colliders left out; the bare program's bodies end "
                  "up to %.3g m from the game's",
                  skipped, rec.count(), bare.unsupported(), double(drift(bare, rec)));
    state.SetLabel(line);
}
BENCHMARK(BM_RuntimeAgainstBareBullet)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kFrames / 100);

// Argument 1: the broad phase set as the runtime's (new pairs searched once a step, moving
// bounds grown along the way); 0: the library's defaults (pairs searched at each moved object).
BENCHMARK(BM_BareBullet)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(kFrames);

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    if (int failed = bench::runLevelBenchmarks(argc, argv, &reporter)) return failed;
    const char* scene = bench::levelFlags().scene.c_str();
    const double frame = median(runtimeMicros), bare = median(bareMicros);
    if (frame > 0 && bare > 0)
        std::printf("%s: runtime frame %.2f us, the bare library program %.2f us: %.2fx (means)\n",
                    scene, frame, bare, frame / bare);
    const double frameMid = median(runtimeMedianFrames), bareMid = median(bareMedianFrames);
    if (frameMid > 0 && bareMid > 0)
        std::printf("%s: median frame %.2f us, the bare library program's %.2f us: %.2fx\n", scene,
                    frameMid, bareMid, frameMid / bareMid);
    return 0;
}
