// RIFF/WAVE chunk walk and 16-bit PCM decoding.
#include "host/audio/Wav.h"

#include <cstring>
#include <fstream>
#include <optional>

namespace host {

namespace {

// Reads mono or stereo 16-bit PCM out of a RIFF container without any audio library. readWavFile
// loads the file and passes its bytes to decodeWav, which walks the chunks, remembers the first
// format and data chunks, and converts the samples once the walk has ended. Chunk positions are
// checked against the real byte count; the size in the RIFF header is not consulted. `out` is
// written only after the last check, so a refused file leaves it as it was.
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// Bigger than any sound the game ships; a larger file is a mistake, not a clip.
constexpr std::uint64_t kMaxFileBytes = 64ull << 20;

// Builds the value from little-endian bytes, whatever the machine's own order. The caller must
// make sure that both bytes exist.
std::uint16_t u16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
// Each byte is widened before its shift, since a top byte of 128 or more would not fit a signed
// int. The bytes 44 AC 00 00 (hex) give 68 + 44032 = 44100.
std::uint32_t u32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool tagIs(const std::uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}
std::string tagText(const std::uint8_t* p) {
    std::string s(reinterpret_cast<const char*>(p), 4);
    // Keeps control and non-ASCII bytes of a damaged tag out of the error text.
    for (char& c : s)
        if (c < 32 || c > 126) c = '?';
    return s;
}

struct Format {
    int channels = 0;
    int sampleRate = 0;
};

// Needs `size` readable bytes at `p`, which decodeWav has checked. `f` is filled only when the
// whole format is accepted.
bool readFormat(const std::uint8_t* p, std::uint32_t size, Format& f, std::string& error) {
    // The last field read below, the bit depth, ends at byte 16.
    if (size < 16) return error = "'fmt ' chunk is too short", false;
    std::uint16_t tag = u16(p);
    if (tag == kFormatExtensible) {
        // The sub-format GUID starts with the plain format tag.
        if (size < 40) return error = "extensible 'fmt ' chunk is too short", false;
        tag = u16(p + 24);
    }
    const std::uint16_t channels = u16(p + 2);
    const std::uint32_t rate = u32(p + 4);
    const std::uint16_t blockAlign = u16(p + 12);
    const std::uint16_t bits = u16(p + 14);
    if (tag != kFormatPcm)
        return error = "format tag " + std::to_string(tag) + " is not PCM", false;
    if (bits != 16)
        return error = std::to_string(bits) + "-bit samples; only 16-bit PCM is read", false;
    if (channels != 1 && channels != 2)
        return error = std::to_string(channels) + " channels; only mono or stereo", false;
    if (rate < 1000 || rate > 192000)
        return error = "sample rate " + std::to_string(rate) + " Hz is out of range", false;
    // A frame must be tightly packed, 2 bytes for mono and 4 for stereo, because the decoder steps
    // through the samples without gaps.
    if (blockAlign != channels * 2)
        return error = "block align " + std::to_string(blockAlign) + " does not match " +
                       std::to_string(channels) + " channels of 16 bits",
               false;
    f.channels = channels;
    // The rate check above guarantees that the value fits an int.
    f.sampleRate = static_cast<int>(rate);
    return true;
}

}  // namespace

bool decodeWav(std::span<const std::uint8_t> bytes, AudioClip& out, std::string& error) {
    const std::uint64_t size = bytes.size();
    if (size < 12) return error = "too short for a WAV header", false;
    if (size > kMaxFileBytes) return error = "file is larger than 64 MB", false;
    const std::uint8_t* base = bytes.data();
    if (!tagIs(base, "RIFF") || !tagIs(base + 8, "WAVE"))
        return error = "not a RIFF/WAVE file", false;

    std::optional<Format> format;
    const std::uint8_t* data = nullptr;
    std::uint32_t dataSize = 0;
    std::uint64_t pos = 12;
    // Stops when fewer than 8 bytes are left, so a few stray bytes after the last chunk are
    // ignored.
    while (pos + 8 <= size) {
        const std::uint8_t* head = base + pos;
        const std::uint32_t chunkSize = u32(head + 4);
        const std::uint64_t body = pos + 8;
        // Compared with what is left rather than by adding to `body`; the loop condition keeps the
        // subtraction from going below zero.
        if (chunkSize > size - body) {
            return error = "chunk '" + tagText(head) + "' at byte " + std::to_string(pos) +
                           " runs past the end of the file",
                   false;
        }
        // The first chunk of each kind counts; repeats and unknown chunks are skipped. The data
        // may come before the format, as nothing is decoded until the loop ends.
        if (tagIs(head, "fmt ") && !format) {
            Format f;
            if (!readFormat(base + body, chunkSize, f, error)) return false;
            format = f;
        } else if (tagIs(head, "data") && !data) {
            // Points into the caller's bytes. An empty data chunk still sets it, so such a file
            // gives a clip without samples rather than an error.
            data = base + body;
            dataSize = chunkSize;
        }
        // A 5-byte chunk at byte 12 has its body at 20 and the next header at 20 + 5 + 1 = 26.
        pos = body + chunkSize + (chunkSize & 1u);  // chunks are padded to even sizes
    }
    if (!format) return error = "no 'fmt ' chunk", false;
    if (!data) return error = "no 'data' chunk", false;

    // A trailing partial frame is dropped.
    const std::size_t frameBytes = static_cast<std::size_t>(format->channels) * 2;
    // 10 bytes of stereo make 10 / 4 = 2 frames, so 4 samples.
    const std::size_t count = dataSize / frameBytes * static_cast<std::size_t>(format->channels);
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = static_cast<std::int16_t>(u16(data + 2 * i));
    out.channels = format->channels;
    out.sampleRate = format->sampleRate;
    out.samples = std::move(samples);
    return true;
}

bool readWavFile(const std::string& path, AudioClip& out, std::string& error) {
    // Opening at the end makes tellg give the file's length; the seek below goes back to the
    // start.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return error = "cannot open " + path, false;
    const std::streamoff length = in.tellg();
    if (length < 0) return error = "cannot read " + path, false;
    if (static_cast<std::uint64_t>(length) > kMaxFileBytes)
        return error = "file is larger than 64 MB", false;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    in.seekg(0);
    // An empty file skips the read and is refused by decodeWav as too short.
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), length))
        return error = "cannot read " + path, false;
    return decodeWav(bytes, out, error);
}

}  // namespace host
