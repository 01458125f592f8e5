// Time to load a level of the ladder as the game does it: reading and checking the scene file
// and its templates, building the objects, waking them, and the first frame. The first load
// of the process (clips, textures and fonts read from disk) is timed apart from later ones.
// Flags: --scene=NAME (default level15), --ladder=FILE.
#include <benchmark/benchmark.h>

#include "LevelRun.h"

namespace {

void loadAndFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        bench::LevelRun run;
        std::string error = run.prepare();
        state.ResumeTiming();
        if (error.empty()) error = run.start();
        if (!error.empty()) return state.SkipWithError(error.c_str());
        run.frame();
        state.PauseTiming();
        host::scenes().reset();  // the old scene's teardown is not part of the load
        state.ResumeTiming();
    }
    state.SetLabel(bench::levelFlags().scene + ": parse, validate, build, wake, first frame");
}

void BM_FirstLevelLoad(benchmark::State& state) {
    loadAndFirstFrame(state);
}
BENCHMARK(BM_FirstLevelLoad)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LevelLoad(benchmark::State& state) {
    loadAndFirstFrame(state);
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runLevelBenchmarks(argc, argv);
}
