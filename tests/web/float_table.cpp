// Writes the native build's shortest round-trip text of many floats, one "BITS TEXT" line each
// (BITS in hexadecimal): every power of two and its neighbours, the ends of each range, small
// integers and decimals, and a large spread over all bit patterns. The browser build's test
// (float_text_test.cpp) reads it back through its own to_chars / from_chars.
//   float_table FILE
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>

namespace {

float fromBits(std::uint32_t b) {
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

std::uint32_t bitsOf(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: float_table FILE\n");
        return 2;
    }
    std::set<std::uint32_t> bits;
    auto both = [&](std::uint32_t b) {
        bits.insert(b);
        bits.insert(b ^ 0x80000000u);
    };
    // Every exponent, with the mantissas at and next to its ends (the rounding interval is
    // lopsided at a power of two), and the smallest denormals.
    for (std::uint32_t e = 0; e < 256; ++e)
        for (std::uint32_t m : {0u, 1u, 2u, 3u, 0x400000u, 0x7ffffdu, 0x7ffffeu, 0x7fffffu})
            both(e << 23 | m);
    for (std::uint32_t m = 0; m < 4096; ++m) both(m);
    // Integers, decimals and the switch between fixed and scientific text.
    for (int i = 0; i <= 100000; ++i) both(bitsOf(static_cast<float>(i)));
    for (int i = 0; i <= 100000; ++i) both(bitsOf(static_cast<float>(i) / 1000.0f));
    for (int k = -45; k <= 38; ++k)
        for (float m : {1.0f, 1.5f, 2.5f, 9.999999f, 1.2345679f, 3.4028235f})
            both(bitsOf(m * std::pow(10.0f, static_cast<float>(k))));
    for (std::uint32_t b = 0x4b7fff00u; b < 0x4b800100u; ++b) both(b);  // around 2^24
    // A spread over every bit pattern: a stride prime to 2^32.
    for (std::uint64_t b = 0; b < (1ull << 32); b += 4093) bits.insert(static_cast<std::uint32_t>(b));

    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 2;
    }
    for (std::uint32_t b : bits) {
        const float f = fromBits(b);
        char text[64];
        auto r = std::to_chars(text, text + sizeof text, f);
        *r.ptr = 0;
        std::fprintf(out, "%08x %s\n", b, text);
    }
    std::fclose(out);
    std::printf("float_table: %zu floats written to %s\n", bits.size(), argv[1]);
    return 0;
}
