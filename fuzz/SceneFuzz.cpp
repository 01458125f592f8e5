// Fuzz target: arbitrary bytes as the text of a scene file, read, checked and built (held, never
// brought to life) exactly as a level load does. The file sits in scenes/, so the real template
// files can be named from it. Whatever the input, the build must end with a scene or with
// problems that each name a file and say what is wrong.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "host/core/Registry.h"
#include "host/scene/SceneBuilder.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz_scene: %s: %s\n", what, detail.c_str());
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    host::resetProcessState();
    const std::filesystem::path dir = std::filesystem::path(HAULAGE_SOURCE_DIR) / "scenes";
    host::SceneSource source;
    source.file = dir / "fuzz_input.json";
    source.displayRoot = dir;
    source.sceneName = "fuzz_input";
    source.text = std::string(reinterpret_cast<const char*>(data), size);

    host::SceneBuilder builder(std::move(source));
    builder.prepare();
    // Building a few steps at a time is how a loading screen runs it.
    while (!builder.finished()) builder.run(7);
    const auto problems = builder.problems();
    for (const host::SceneProblem& p : problems) {
        if (p.file.empty()) fail("a problem names no file", p.text());
        if (p.message.empty()) fail("a problem says nothing", p.text());
        if (!p.pointer.empty() && p.pointer[0] != '/') fail("not a JSON pointer", p.text());
    }
    auto scene = builder.takeScene();
    if (!scene) fail("a finished build gave no scene", std::to_string(problems.size()));
    return 0;
}
