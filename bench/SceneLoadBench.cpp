// Loading a level-sized scene file (about a thousand objects, half of them template copies,
// with references between them): reading, checking, building and waking it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/core/Behaviour.h"
#include "host/core/Registry.h"
#include "host/scene/SceneBuilder.h"
#include "host/scene/SceneDump.h"

namespace {

// Two benchmarks run on the same generated JSON level: one times turning the file into a live
// scene, the other times dumping a scene built beforehand. Both take the scene from a SceneBuilder
// after runAll() and call finishBuild() on it before use. This component gives the level its field
// data: numbers, text, a vector and references to other objects.
struct BenchProbe : host::Behaviour {
    int count = 0;
    float speed = 0;
    std::string label;
    host::Vector3 offset{};
    host::Ref<host::Object> target;
    std::vector<host::Ref<host::Object>> waypoints;
    // These strings are the keys writeLevel() puts under "fields", so the two change together.
    static void bind(host::Binder<BenchProbe>& b) {
        b.field("count", &BenchProbe::count)
            .field("speed", &BenchProbe::speed)
            .field("label", &BenchProbe::label)
            .field("offset", &BenchProbe::offset)
            .field("target", &BenchProbe::target)
            .field("waypoints", &BenchProbe::waypoints);
    }
};
HOST_REGISTER_COMPONENT(BenchProbe, "BenchProbe");

using Json = nlohmann::json;

// 100 groups of 5 plain objects, and 100 copies of a 5-object car: 1100 objects.
std::filesystem::path writeLevel() {
    // The "./" paths lead to the car's own children, declared below. An extra pair of braces
    // around an object makes it a one-element JSON array.
    Json car = {
        {"components",
         {{{"type", "BenchProbe"},
           {"fields",
            {{"label", "car"},
             {"target", "./body"},
             {"waypoints", {"./body/wheel 1", "./body/wheel 2"}}}}}}},
        {"children",
         {{{"name", "body"},
           {"children", {{{"name", "wheel 1"}}, {{"name", "wheel 2"}}, {{"name", "wheel 3"}}}}}}}};
    Json objects = Json::array();
    for (int g = 0; g < 100; ++g) {
        std::string name = "group " + std::to_string(g);
        Json children = Json::array();
        // Items target the next group: those of group 7 name "group 8", and the modulo sends group
        // 99 back to "group 0", so no name is missing. Except in that last group, the target comes
        // later in the file than the item naming it.
        for (int i = 0; i < 4; ++i)
            children.push_back(
                {{"name", "item " + std::to_string(i)},
                 {"position", {i, 0, g}},
                 {"components",
                  {{{"type", "BenchProbe"},
                    {"fields",
                     {{"count", i},
                      {"speed", 1.5},
                      {"offset", {1, 2, 3}},
                      {"target", "group " + std::to_string((g + 1) % 100)},
                      {"waypoints", {name + "/item 0", "car " + std::to_string(g)}}}}}}}});
        objects.push_back({{"name", name}, {"children", children}});
        // Only count differs between copies: car 42 overrides it with 42, while label, target and
        // waypoints are given just once, in the template.
        objects.push_back({{"template", "Car"},
                           {"name", "car " + std::to_string(g)},
                           {"position", {g, 0, 0}},
                           {"overrides", {{".", {{"BenchProbe", {{"fields", {{"count", g}}}}}}}}}});
    }
    Json scene = {{"templates", {{"Car", car}}}, {"objects", objects}};
    auto path = std::filesystem::temp_directory_path() / "haulage_bench_level.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before anyone opens the path.
    std::ofstream(path) << scene.dump(2);
    return path;
}

void BM_LoadLevelSizedScene(benchmark::State& state) {
    const auto path = writeLevel();
    for (auto _ : state) {
        // A fresh builder each time makes every iteration start from the file; its destruction at
        // the closing brace is timed too.
        host::SceneBuilder b({path, path.parent_path(), "bench", 3, std::nullopt});
        b.runAll();
        if (!b.ok()) {
            // SkipWithError() does not leave the loop by itself, hence the break, after which the
            // file is still removed.
            state.SkipWithError(b.problems().front().text().c_str());
            break;
        }
        auto scene = b.takeScene();
        scene->finishBuild();
        benchmark::DoNotOptimize(scene.get());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadLevelSizedScene)->Unit(benchmark::kMillisecond);

void BM_DumpLevelSizedScene(benchmark::State& state) {
    const auto path = writeLevel();
    host::SceneBuilder b({path, path.parent_path(), "bench", 3, std::nullopt});
    b.runAll();
    auto scene = b.takeScene();
    scene->finishBuild();
    // Building stays outside the loop, so one scene is dumped repeatedly and only dumpScene() is
    // timed.
    for (auto _ : state) benchmark::DoNotOptimize(host::dumpScene(*scene).size());
    std::filesystem::remove(path);
}
BENCHMARK(BM_DumpLevelSizedScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
