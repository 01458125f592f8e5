// Fuzz target: arbitrary bytes as a headless runner script. Parsing never fails hard: every line
// is either kept with a known command or reported with its line number.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/Script.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz_script: %s: %s\n", what, detail.c_str());
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const app::ParsedScript s = app::parseScript(text, "fuzz.script");
    for (const std::string& e : s.errors)
        if (e.rfind("fuzz.script:", 0) != 0) fail("an error without its place", e);
    for (std::size_t i = 0; i < s.lines.size(); ++i) {
        const app::ScriptLine& l = s.lines[i];
        if (l.args.empty()) fail("a kept line without a command", l.text);
        if (i > 0 && s.lines[i - 1].frame > l.frame) fail("lines out of frame order", l.text);
        // What "expect text" and "expect log" compare against must be buildable from any line.
        app::unescapeText(app::restOfLine(l.args, 1));
    }
    return 0;
}
