// Heap allocations per steady frame, by area: the frame loop on a ladder level (each of its
// phases counted apart), the renderer drawing that level, and the software mixer. Global
// operator new is replaced by a counting one; the counters report allocations per frame after a
// warm-up (0 is the aim). HAULAGE_ALLOC_TRACE=N prints the call stacks of the first N counted
// allocations of each count (resolve with `addr2line -Cfpie alloc_bench 0x...`). Flags:
// --scene=NAME (default level15), --ladder=FILE, --script=FILE, --warmup=FRAMES.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "GlContext.h"
#include "LevelRun.h"
#include "host/audio/AudioListener.h"
#include "host/audio/Mixer.h"
#include "host/core/Time.h"
#include "host/physics/Collider.h"
#include "host/physics/Rigidbody.h"
#include "host/physics/WheelCollider.h"
#include "host/platform/Platform.h"
#include "host/render/Gui.h"
#include "host/render/gl/GlRenderer.h"
#include "support/AllocationCounter.h"

namespace {

using testing_support::startCountingAllocations;
using testing_support::stopCountingAllocations;

void report(benchmark::State& state, const char* name, std::uint64_t count) {
    state.counters[name] =
        double(count) / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}

constexpr int kFrames = 600;

void BM_FrameLoopAllocations(benchmark::State& state) {
    bench::LevelRun run;
    if (std::string e = run.open(); !e.empty()) return state.SkipWithError(e.c_str());
    run.frames(bench::levelFlags().warmup);
    std::uint64_t game = 0;
    for (auto _ : state) {
        run.input();  // the autopilot's touches are not the game's
        startCountingAllocations();
        run.gameFrame();
        game += stopCountingAllocations();
    }
    report(state, "allocs_per_frame", game);
    if (!run.playing()) return state.SkipWithError("the level ended before the counted frames");
    state.SetLabel(bench::levelFlags().scene + ", Runtime::frame");
}
BENCHMARK(BM_FrameLoopAllocations)->Iterations(kFrames);

// The same frames with each phase counted apart. The phases are Runtime::frame's, in its order;
// the total above is the check that none is missing.
void BM_FramePhaseAllocations(benchmark::State& state) {
    bench::LevelRun run;
    if (std::string e = run.open(); !e.empty()) return state.SkipWithError(e.c_str());
    run.frames(bench::levelFlags().warmup);
    enum {
        Input,
        Time,
        Simulate,
        Update,
        Routines,
        LateUpdate,
        Present,
        Gui,
        EndFrame,
        Loads,
        Prefs,
        kPhases
    };
    static const char* const names[kPhases] = {"input",    "time",       "simulate", "update",
                                               "routines", "lateUpdate", "present",  "onGui",
                                               "endFrame", "loads",      "prefs"};
    std::uint64_t per[kPhases] = {};
    run.input();  // the autopilot is left out: the level goes on with no touches
    auto phase = [&](int which, auto&& fn) {
        startCountingAllocations();
        fn();
        per[which] += stopCountingAllocations();
    };
    for (auto _ : state) {
        host::Scene* s = run.scene();
        if (!s) return state.SkipWithError("no scene");
        phase(Input, [] { host::input().beginFrame(); });
        phase(Time, [] {
            host::platform().pumpEvents();
            host::time().advance(1.0f / 60.0f);
        });
        phase(Simulate, [&] { s->simulate(host::time().deltaTime); });
        phase(Update, [&] { s->update(); });
        phase(Routines, [&] { s->stepRoutines(); });
        phase(LateUpdate, [&] { s->lateUpdate(); });
        phase(Present, [&] { s->present(); });
        phase(Gui, [&] {
            host::gui().beginPass();
            s->onGui([] { host::gui().beginBehaviour(); });
        });
        phase(EndFrame, [&] { s->endFrame(); });
        phase(Loads, [] { host::scenes().applyPendingLoad(); });
        phase(Prefs, [] { host::prefs().flush(); });
    }
    for (int i = 0; i < kPhases; ++i) report(state, names[i], per[i]);
    state.SetLabel(bench::levelFlags().scene + " (no input), allocations per frame by phase");
}
BENCHMARK(BM_FramePhaseAllocations)->Iterations(kFrames);

// Physics with steady contacts, which a level at rest may not have: a car on wheel colliders
// driving a circle, crates resting on the ground and on each other, a body inside a trigger.
void BM_PhysicsContactAllocations(benchmark::State& state) {
    host::resetProcessState();
    host::Scene s("contacts");
    auto box = [&](const char* name, host::Vector3 at, host::Vector3 size) -> host::Object& {
        host::Object& o = s.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<host::BoxCollider>().size = size;
        return o;
    };
    box("ground", {0, -0.5f, 0}, {200, 1, 200});
    box("zone", {10, 1, 0}, {6, 2, 6}).getComponent<host::BoxCollider>()->isTrigger = true;
    for (int i = 0; i < 8; ++i)
        box("crate", {float(i % 4) * 1.5f + 8, 0.5f + float(i / 4), 0}, {1, 1, 1})
            .addComponent<host::Rigidbody>()
            .mass = 10;
    host::Object& car = box("car", {0, 1, -10}, {1.8f, 0.7f, 4});
    car.addComponent<host::Rigidbody>().mass = 1200;
    for (int w = 0; w < 4; ++w) {
        host::Object& wheel = s.createObject("wheel", &car);
        wheel.transform().setLocalPosition({w % 2 ? 0.8f : -0.8f, 0, w < 2 ? 1.4f : -1.4f});
        auto& wc = wheel.addComponent<host::WheelCollider>();
        wc.radius = 0.4f;
        wc.motorTorque = w < 2 ? 0 : 300;
        wc.steerAngle = w < 2 ? 15 : 0;
    }
    for (int i = 0; i < bench::levelFlags().warmup; ++i) s.simulate(1.0f / 60.0f);
    startCountingAllocations();
    for (auto _ : state) s.simulate(1.0f / 60.0f);
    report(state, "allocs_per_frame", stopCountingAllocations());
    state.SetLabel("scene.simulate: car on wheels, 8 resting crates, a trigger");
}
BENCHMARK(BM_PhysicsContactAllocations)->Iterations(kFrames);

void BM_RendererAllocations(benchmark::State& state) {
    constexpr int w = 1280, h = 720;
    bench::LevelRun run;
    if (std::string e = run.open(); !e.empty()) return state.SkipWithError(e.c_str());
    bench::GlContext context(w, h);
    if (!context.gl) return state.SkipWithError(("no OpenGL context: " + context.error).c_str());
    host::GlRenderer renderer;
    std::string error;
    if (!renderer.init(error)) return state.SkipWithError(error.c_str());
    for (int i = 0; i < bench::levelFlags().warmup; ++i) {
        run.frame();
        renderer.drawFrame(run.scene(), w, h);
    }
    std::uint64_t drawing = 0;
    for (auto _ : state) {
        run.frame();
        startCountingAllocations();
        renderer.drawFrame(run.scene(), w, h);
        drawing += stopCountingAllocations();
    }
    report(state, "allocs_per_frame", drawing);
    state.SetLabel(bench::levelFlags().scene + ", 1280x720, drawFrame only");
}
BENCHMARK(BM_RendererAllocations)->Iterations(kFrames);

// Eight looping voices at different pitches, advanced as the audio model advances them, and
// mixed as the sound device asks for it (a frame's worth at 48 kHz), plus the level's own
// voices through the listener.
void BM_MixerAllocations(benchmark::State& state) {
    bench::LevelRun run;
    if (std::string e = run.open(); !e.empty()) return state.SkipWithError(e.c_str());
    std::vector<std::int16_t> samples(48000 * 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::int16_t(8000 * std::sin(double(i / 2) * 0.05));
    const host::ClipRef tone = host::makeClip("tone", 48000, 2, samples);
    host::Mixer mixer(48000, 2);
    std::vector<float> out(800 * 2);
    std::array<host::Voice, host::Mixer::kMaxVoices> voices{};
    double position[8] = {};
    auto mixFrame = [&] {
        std::size_t n = host::audio().fillVoices(voices.data(), voices.size() - 8);
        for (int v = 0; v < 8; ++v) {
            const float pitch = 0.75f + 0.1f * float(v);
            position[v] = std::fmod(position[v] + 800.0 * pitch, 48000.0);
            voices[n++] = {tone.get(), position[v], 0.1f, pitch, true};
        }
        mixer.submit(voices.data(), n);
        mixer.mix(out.data(), 800);
    };
    for (int i = 0; i < bench::levelFlags().warmup; ++i) {
        run.frame();
        mixFrame();
    }
    std::uint64_t mixing = 0;
    for (auto _ : state) {
        run.frame();
        startCountingAllocations();
        mixFrame();
        mixing += stopCountingAllocations();
    }
    report(state, "allocs_per_frame", mixing);
    state.counters["voices"] = double(mixer.activeVoices());
    state.SetLabel("listener voices + submit + mix of 800 frames");
}
BENCHMARK(BM_MixerAllocations)->Iterations(kFrames);

}  // namespace

int main(int argc, char** argv) {
    return bench::runLevelBenchmarks(argc, argv);
}
