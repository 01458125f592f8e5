// Simulation cost of one headless frame of a ladder level (behaviours, routines, physics and
// its events, drawing-free), against the same scene's physics world stepped by the library
// alone. The level is a flag: --scene=NAME (default level15), --ladder=FILE, --script=FILE
// (input played from the first frame, as a headless run plays it), --warmup=FRAMES,
// --pilot=0 (no autopilot: the level waits at its intro). The autopilot's own work is not timed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "LevelRun.h"
#include "host/core/Behaviour.h"
#include "host/physics/Collider.h"
#include "host/physics/PhysicsBackend.h"
#include "host/physics/PhysicsWorld.h"
#include "host/physics/Rigidbody.h"
#include "host/physics/WheelCollider.h"

namespace {

// Microseconds per frame of each repetition, as reported, for the ratio printed at the end.
std::vector<double> runtimeMicros, replayMicros, bulletMicros;

// Frames timed after the warm-up: a level lasts a few thousand, so the count is fixed rather
// than grown until a time is reached.
constexpr int kFrames = 3000;

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            const std::string name = r.benchmark_name();
            if (name.rfind("BM_RuntimeFrame", 0) == 0)
                runtimeMicros.push_back(r.GetAdjustedRealTime());
            if (name.rfind("BM_BareBulletReplay", 0) == 0)
                replayMicros.push_back(r.GetAdjustedRealTime());
            if (name.rfind("BM_BareBulletStep", 0) == 0)
                bulletMicros.push_back(r.GetAdjustedRealTime());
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
    for (auto _ : state) {
        run.input();  // the autopilot's decisions are not the game's cost
        const auto t0 = std::chrono::steady_clock::now();
        run.gameFrame();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    if (!run.playing()) state.SkipWithError("the level ended before the timed frames did");
    if (run.scene()) state.SetLabel(contents(*run.scene()));
}
BENCHMARK(BM_RuntimeFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(kFrames);

// The level played as BM_RuntimeFrame plays it, while the physics backend writes down what each
// step hands the library; then a second load of the level, warmed up alike, where the library
// alone is given the same calls frame by frame: the traffic, walkers and cars move as they did,
// with none of the runtime around the library.
// Where each body's centre of mass is in the physics world, by object path.
std::map<std::string, host::Vector3> bodiesAt(host::Scene& s) {
    std::map<std::string, host::Vector3> out;
    for (host::Component* c : s.componentsInOrder())
        if (auto* rb = dynamic_cast<host::Rigidbody*>(c); rb && rb->isActiveAndEnabled())
            out[rb->object().path()] = rb->worldCenterOfMass();
    return out;
}

void BM_BareBulletReplay(benchmark::State& state) {
    host::LibraryCalls calls;
    std::vector<std::size_t> frameEnds;  // steps recorded by the end of each frame
    std::map<std::string, host::Vector3> recordedEnd;
    {
        bench::LevelRun run;
        host::PhysicsWorld* world = warmedUpWorld(run, state);
        if (!world) return;
        world->backend().recordLibraryCalls(&calls);
        for (int i = 0; i < kFrames; ++i) {
            run.frame();
            frameEnds.push_back(calls.steps.size());
        }
        world->backend().recordLibraryCalls(nullptr);
        if (!run.playing()) return state.SkipWithError("the level ended before the recording did");
        recordedEnd = bodiesAt(*run.scene());
    }
    bench::LevelRun run;
    host::PhysicsWorld* world = warmedUpWorld(run, state);
    if (!world) return;
    host::PhysicsBackend& backend = world->backend();
    std::size_t frame = 0, step = 0;
    long skipped = 0, made = 0;
    for (auto _ : state) {
        const std::size_t end = frameEnds[std::min(frame++, frameEnds.size() - 1)];
        for (; step < end; ++step)
            skipped += backend.replayLibraryStep(calls, step, world->fixedStep);
    }
    for (const host::LibraryCalls::Step& s : calls.steps)
        made += long(s.poses.size() + s.pushes.size() + s.wheels.size());
    // The replay is the same simulation when the bodies end where the game's did.
    float drift = 0;
    for (const auto& [path, at] : bodiesAt(*run.scene())) {
        auto it = recordedEnd.find(path);
        drift =
            std::max(drift, it == recordedEnd.end() ? INFINITY : host::distance(at, it->second));
    }
    char line[160];
    std::snprintf(line, sizeof line,
                  "%ld calls, %ld skipped for objects switched on later; the bodies end up to %.3g "
                  "m from where the game's did",
                  made, skipped, double(drift));
    state.SetLabel(line);
}
BENCHMARK(BM_BareBulletReplay)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

// The same level after the same warm-up, then only the library's step of its world with nothing
// moved between steps: the bodies, shapes and raycast vehicles the runtime built, standing.
void BM_BareBulletStep(benchmark::State& state) {
    bench::LevelRun run;
    host::PhysicsWorld* world = warmedUpWorld(run, state);
    if (!world) return;
    host::PhysicsBackend& backend = world->backend();
    for (auto _ : state) backend.stepLibraryOnly(world->fixedStep);
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    if (int failed = bench::runLevelBenchmarks(argc, argv, &reporter)) return failed;
    const double frame = median(runtimeMicros), replay = median(replayMicros),
                 bullet = median(bulletMicros);
    if (frame > 0 && replay > 0)
        std::printf(
            "%s: runtime frame %.1f us, the library replaying its calls %.1f us: the "
            "runtime adds %.0f %%\n",
            bench::levelFlags().scene.c_str(), frame, replay, 100 * (frame - replay) / replay);
    if (frame > 0 && bullet > 0)
        std::printf(
            "%s: runtime frame %.1f us, the library stepping the world standing %.1f us: "
            "the runtime adds %.0f %%\n",
            bench::levelFlags().scene.c_str(), frame, bullet, 100 * (frame - bullet) / bullet);
    return 0;
}
