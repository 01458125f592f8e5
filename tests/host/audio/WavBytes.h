// Builds WAV images byte by byte, so each test can break exactly one thing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audio_test {

using Bytes = std::vector<std::uint8_t>;

// Puts together WAV files in memory: the put functions append little-endian numbers and tags, the
// chunk functions build on them, and riff() wraps chunks in the order given. wav() does it all
// from a WavSpec, whose defaults make a valid 56-byte mono file.
inline void put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
inline void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
inline void putTag(Bytes& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

struct WavSpec {
    std::uint32_t format = 1;
    std::uint32_t channels = 1;
    std::uint32_t rate = 22050;
    std::uint32_t bits = 16;
    std::uint32_t blockAlign = 0;  // 0: channels × 2
    std::vector<std::int16_t> samples{0, 1000, -1000, 32767, -32768, 7};
};

inline Bytes fmtChunk(const WavSpec& s) {
    Bytes b;
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, s.format);
    put16(b, s.channels);
    put32(b, s.rate);
    put32(b, s.rate * s.channels * 2);
    // Byte rate and block size assume 2 bytes a sample even if `bits` differs, so changing `bits`
    // alters that one field alone.
    put16(b, s.blockAlign ? s.blockAlign : s.channels * 2);
    put16(b, s.bits);
    return b;
}

inline Bytes dataChunk(const std::vector<std::int16_t>& samples) {
    Bytes b;
    putTag(b, "data");
    put32(b, static_cast<std::uint32_t>(samples.size() * 2));
    for (std::int16_t v : samples) put16(b, static_cast<std::uint16_t>(v));
    return b;
}

inline Bytes riff(const std::vector<Bytes>& chunks) {
    Bytes body;
    putTag(body, "WAVE");
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes b;
    putTag(b, "RIFF");
    // Counts the WAVE tag and the chunks but not the first 8 bytes: 48 for the default file.
    put32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

inline Bytes wav(const WavSpec& s = {}) {
    return riff({fmtChunk(s), dataChunk(s.samples)});
}

}  // namespace audio_test
