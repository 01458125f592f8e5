// Cost of the physics in a level-sized scene: one fixed step with ~30 moving bodies and
// vehicles among 200 static colliders, and 1,000 ray casts through the same scene.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "host/core/Registry.h"
#include "host/core/Scene.h"
#include "host/physics/Physics.h"
#include "host/physics/PhysicsWorld.h"

namespace {

using namespace host;

// The scene owns the new object, so the reference lasts only as long as the scene. No Rigidbody is
// added, which is what keeps the box static.
Object& staticBox(Scene& s, const std::string& name, Vector3 at, Vector3 size, float yaw = 0) {
    Object& o = s.createObject(name);
    o.transform().setPosition(at);
    o.transform().setEulerAngles({0, yaw, 0});
    o.addComponent<BoxCollider>().size = size;
    return o;
}

// Builds one body with four wheel objects as its children. The collider and wheel offsets are
// relative to the car's origin.
Object& car(Scene& s, int i, Vector3 at, float motor, float steer) {
    Object& v = s.createObject("car " + std::to_string(i));
    v.transform().setPosition(at);
    v.addComponent<Rigidbody>().mass = 1200;
    auto& box = v.addComponent<BoxCollider>();
    box.size = {1.8f, 0.7f, 4};
    // Half the 0.7 height, so the box's underside lies at the car's origin and the wheels, centred
    // at 0.1 with radius 0.4, reach 0.3 below it.
    box.center = {0, 0.35f, 0};
    int n = 0;
    for (float z : {1.4f, -1.4f}) {
        for (float side : {-1.0f, 1.0f}) {
            Object& w = s.createObject("wheel " + std::to_string(n++), &v);
            w.transform().setLocalPosition({side * 0.8f, 0.1f, z});
            auto& wc = w.addComponent<WheelCollider>();
            wc.radius = 0.4f;
            wc.suspensionSpring = 30000;
            wc.suspensionDamper = 3600;
            // The sign of z splits the axles: the pair at -1.4 drives and the pair at 1.4 steers.
            wc.motorTorque = z < 0 ? motor : 0;
            wc.steerAngle = z > 0 ? steer : 0;
        }
    }
    return v;
}

// A town block: ground, 200 buildings, posts and walls, 20 trigger volumes, 12 driving cars
// and 18 loose dynamic bodies (crates, cones, barrels).
std::unique_ptr<Scene> level() {
    auto s = std::make_unique<Scene>("bench");
    staticBox(*s, "ground", {0, -0.5f, 0}, {600, 1, 600});
    // 199 buildings plus the ground make the 200 static boxes named in the benchmark label, so
    // change them together.
    for (int i = 0; i < 199; ++i) {
        // Rows of 20 on a 25-unit grid: i = 45 gives column 5, row 2, so x = -125 and z = -75
        // before the 12-unit offset.
        float x = float((i % 20) - 10) * 25, z = float((i / 20) - 5) * 25;
        staticBox(*s, "building " + std::to_string(i), {x + 12, 3, z + 12},
                  {6 + float(i % 5), 6, 6 + float(i % 3)}, float(i * 7 % 90));
    }
    for (int i = 0; i < 20; ++i) {
        Object& t = s->createObject("Destination " + std::to_string(i));
        t.transform().setPosition({float(i % 5) * 25 - 50, 1.5f, float(i / 5) * 25 - 50});
        auto& c = t.addComponent<BoxCollider>();
        c.size = {8, 3, 8};
        c.isTrigger = true;
    }
    for (int i = 0; i < 12; ++i)
        car(*s, i, {float(i % 4) * 25 - 37.5f, 1, float(i / 4) * 25 - 25}, 500,
            float(i % 3 - 1) * 10);
    for (int i = 0; i < 18; ++i) {
        Object& o = s->createObject("crate " + std::to_string(i));
        // Three layers of six: i = 13 lands at x = -5, y = 2.7. Six is even, so each column holds
        // only boxes or only spheres.
        o.transform().setPosition({float(i % 6) * 3 - 8, 0.5f + float(i / 6) * 1.1f, 5});
        if (i % 2) {
            o.addComponent<BoxCollider>();
        } else {
            o.addComponent<SphereCollider>().radius = 0.4f;
        }
        o.addComponent<Rigidbody>().mass = 20;
    }
    // Runs before the scene is returned, so the initial drop onto the ground stays out of the
    // timed loops.
    for (int i = 0; i < 60; ++i) s->simulate(PhysicsWorld::kDefaultFixedStep);  // settle
    return s;
}

void BM_PhysicsStepLevel(benchmark::State& state) {
    resetProcessState();
    auto s = level();
    // Iterations share one scene, so each step continues from the state the last one left.
    for (auto _ : state) s->simulate(PhysicsWorld::kDefaultFixedStep);
    state.SetLabel("30 moving bodies (12 cars), 200 static boxes, 20 triggers");
}
BENCHMARK(BM_PhysicsStepLevel)->Unit(benchmark::kMicrosecond);

void BM_Raycast1000(benchmark::State& state) {
    resetProcessState();
    auto s = level();
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            // Angles come from the index, not a random source, so every iteration casts the same
            // 1,000 rays.
            float a = float(i) * 0.37f;
            Vector3 origin{std::sin(a) * 100, 1 + float(i % 7), std::cos(a * 1.3f) * 100};
            Vector3 dir{std::cos(a * 2.1f), -0.05f * float(i % 3), std::sin(a * 2.1f)};
            RaycastHit hit;
            hits += Physics::raycast(*s, origin, dir, hit, 60) ? 1 : 0;
        }
    }
    // Keeps the hit count observable, so the compiler can't discard the casts' results as unused.
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Raycast1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
