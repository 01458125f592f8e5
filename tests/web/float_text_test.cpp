// The browser build's floating-point text against the native build's: for every float of the
// table that float_table.cpp wrote natively, to_chars must give the same text and from_chars must
// read it back to the same bits (log lines and scene dumps are byte-identical across the builds).
//   float_text_test TABLE
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: float_text_test TABLE\n");
        return 2;
    }
    std::FILE* in = std::fopen(argv[1], "r");
    if (!in) {
        std::perror(argv[1]);
        return 2;
    }
    unsigned long lines = 0, wrong = 0;
    std::uint32_t b = 0;
    char expected[64];
    while (std::fscanf(in, "%" SCNx32 " %63s", &b, expected) == 2) {
        ++lines;
        float f;
        std::memcpy(&f, &b, sizeof f);
        char text[64];
        auto w = std::to_chars(text, text + sizeof text, f);
        const std::string got(text, w.ptr);
        float back = 0;
        const char* end = expected + std::strlen(expected);
        auto r = std::from_chars(expected, end, back);
        std::uint32_t backBits;
        std::memcpy(&backBits, &back, sizeof backBits);
        const bool readBack =
            r.ec == std::errc() && r.ptr == end &&
            (std::isnan(f) ? std::isnan(back) && std::signbit(back) == std::signbit(f)
                           : backBits == b);
        if (w.ec != std::errc() || got != expected || !readBack) {
            if (++wrong <= 20)
                std::printf("float %08" PRIx32 ": native \"%s\", here \"%s\"%s\n", b, expected,
                            got.c_str(), readBack ? "" : ", and it does not read back");
        }
    }
    std::fclose(in);
    // A short table means the native side did not write it whole.
    if (lines < 1000) {
        std::printf("float_text_test: only %lu lines in %s\n", lines, argv[1]);
        return 1;
    }
    std::printf("float_text_test: %lu floats, %lu differ\n", lines, wrong);
    return wrong ? 1 : 0;
}
