// Simulation cost of one headless frame of a ladder level (behaviours, routines, physics and
// its events, drawing-free), against the same scene's physics world stepped by the library
// alone. The level is a flag: --scene=NAME (default level15), --ladder=FILE, --script=FILE
// (input played from the first frame, as a headless run plays it), --warmup=FRAMES,
// --pilot=0 (no autopilot: the level waits at its intro). The autopilot's own work is not timed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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
std::vector<double> runtimeMicros, bulletMicros;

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

// The same level after the same warm-up, then only the library's step of its world: the bodies,
// shapes and raycast vehicles the runtime built, none of the runtime around them.
void BM_BareBulletStep(benchmark::State& state) {
    bench::LevelRun run;
    if (std::string error = run.open(); !error.empty()) return state.SkipWithError(error.c_str());
    run.frames(bench::levelFlags().warmup);
    host::PhysicsWorld* world = run.scene() ? host::PhysicsWorld::find(*run.scene()) : nullptr;
    if (!world) return state.SkipWithError("the level has no physics world");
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
    bench::takeLevelFlags(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double frame = median(runtimeMicros), bullet = median(bulletMicros);
    if (frame > 0 && bullet > 0)
        std::printf("%s: runtime frame %.1f us, bare physics step %.1f us, runtime adds %.0f %%\n",
                    bench::levelFlags().scene.c_str(), frame, bullet,
                    100 * (frame - bullet) / bullet);
    return 0;
}
