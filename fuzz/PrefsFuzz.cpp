// Fuzz target: arbitrary bytes as a preferences file (after a first byte that picks the mode
// below). Reading never fails, whatever survives is kept, and what the store then writes reads
// back clean and identical.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "host/prefs/PrefsFormat.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz_prefs: %s\n", what);
    __builtin_trap();
}

// The checks are out of a mutator's reach, so half the inputs get them added: every line after
// the first is taken as the text before its check. That way the entry parsing is reached too.
std::string withChecks(std::string_view text) {
    namespace pf = host::prefs_format;
    std::string out;
    std::size_t pos = 0;
    bool first = true;
    while (pos <= text.size()) {
        const std::size_t nl = std::min(text.find('\n', pos), text.size());
        const std::string_view line = text.substr(pos, nl - pos);
        out += line;
        if (!first) {
            char check[16];
            std::snprintf(check, sizeof check, " #%08x", static_cast<unsigned>(pf::crc32(line)));
            out += check;
        }
        out += '\n';
        first = false;
        pos = nl + 1;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace pf = host::prefs_format;
    if (size == 0) return 0;
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string checked;
    if (data[0] & 1) text = checked = withChecks(text);
    const pf::Decoded first = pf::decode(text);

    const std::string written = pf::encode(first.entries);
    const pf::Decoded second = pf::decode(written);
    if (!second.problem.empty())
        fail(("a rewritten file reads as damaged: " + second.problem).c_str());
    if (second.entries != first.entries) fail("a rewritten file holds other entries");
    if (pf::encode(second.entries) != written) fail("writing is not stable");
    return 0;
}
