// PNG chunks, scanline filters and deflate with fixed Huffman codes.
#include "host/render/Png.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace host {

// Turns an RGBA pixel buffer into the bytes of a PNG and writes them to disk. writePng checks the
// size and calls encodePng, which filters the rows, compresses them with zlibCompress and wraps
// the result in chunks closed by a CRC. zlibCompress looks for repeats through hash chains and
// sends literals and matches through one BitWriter as a single block, then appends the Adler-32 of
// the uncompressed input. Only the CRC table outlives a call; it is built on first use.
std::uint32_t crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Inverting on entry and again on exit lets a caller pass an earlier result back as crc to
    // continue over further bytes, because the two inversions cancel.
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t adler32(const std::uint8_t* data, std::size_t n) {
    std::uint32_t a = 1, b = 0;
    for (std::size_t i = 0; i < n;) {
        // 5552 bytes keep the sums below 2^32 before the modulo.
        const std::size_t end = std::min(n, i + 5552);
        for (; i < end; ++i) a += data[i], b += a;
        a %= 65521, b %= 65521;
    }
    return (b << 16) | a;
}

namespace {

// Bits go out least significant first; Huffman codes are sent most significant bit first.
class BitWriter {
  public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    // Places value above the n_ bits still pending and drains whole bytes, so at most 7 bits wait
    // between calls. Nothing masks value: bits set at or above count would spill into the next
    // field.
    void bits(std::uint32_t value, int count) {
        acc_ |= std::uint64_t(value) << n_;
        n_ += count;
        while (n_ >= 8) {
            out_.push_back(std::uint8_t(acc_));
            acc_ >>= 8, n_ -= 8;
        }
    }
    void code(std::uint32_t code, int length) {
        std::uint32_t r = 0;
        // Reverses the code because bits() sends the low bit first: symbol 257, the 7-bit code
        // 0000001, is passed on as 1000000.
        for (int i = 0; i < length; ++i) r |= ((code >> i) & 1) << (length - 1 - i);
        bits(r, length);
    }
    // Pads the last partial byte with zero bits, so that whatever is appended to out_ next starts
    // on a byte boundary.
    void flush() {
        if (n_ > 0) out_.push_back(std::uint8_t(acc_));
        acc_ = 0, n_ = 0;
    }

  private:
    std::vector<std::uint8_t>& out_;
    std::uint64_t acc_ = 0;
    int n_ = 0;
};

// The fixed literal/length code of deflate.
void literal(BitWriter& w, int symbol) {
    if (symbol < 144)
        w.code(0x30 + symbol, 8);
    else if (symbol < 256)
        w.code(0x190 + symbol - 144, 9);
    else if (symbol < 280)
        w.code(symbol - 256, 7);
    else
        w.code(0xC0 + symbol - 280, 8);
}

// Entry l belongs to symbol 257 + l, and kLengthExtra[l] bits then select a length from that base
// upwards. The distance tables work the same way.
constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                               33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                               1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Needs a length of at least 3 and a distance of at least 1, or the searches run below index 0.
// Each stops at the largest base not above the value. Length 20 gives l = 12 (base 19), so symbol
// 269 and extra value 1 in 2 bits; distance 100 gives d = 13 (base 97) and extra value 3 in 5
// bits.
void match(BitWriter& w, int length, int distance) {
    int l = 28;
    while (kLengthBase[l] > length) --l;
    literal(w, 257 + l);
    w.bits(std::uint32_t(length - kLengthBase[l]), kLengthExtra[l]);
    int d = 29;
    while (kDistBase[d] > distance) --d;
    w.code(std::uint32_t(d), 5);
    w.bits(std::uint32_t(distance - kDistBase[d]), kDistExtra[d]);
}

constexpr int kWindow = 32768;
constexpr int kMaxMatch = 258;
constexpr int kHashBits = 15;
constexpr int kMaxChain = 48;

}  // namespace

std::vector<std::uint8_t> zlibCompress(const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out{0x78, 0x01};
    BitWriter w(out);
    w.bits(1, 1);  // the last block
    w.bits(1, 2);  // fixed Huffman codes
    const int n = int(data.size());
    // head holds the latest position for each hash, and prev links a position to the previous one
    // with the same hash; -1 ends a chain.
    std::vector<int> head(1 << kHashBits, -1), prev(std::size_t(std::max(n, 1)), -1);
    auto hash = [&](int i) {
        const std::uint32_t v =
            std::uint32_t(data[i]) << 16 | std::uint32_t(data[i + 1]) << 8 | data[i + 2];
        return int((v * 2654435761u) >> (32 - kHashBits));
    };
    auto insert = [&](int i) {
        // The last two positions lack the three bytes that hash reads, so they stay out of the
        // chains.
        if (i + 2 >= n) return;
        const int h = hash(i);
        prev[i] = head[h];
        head[h] = i;
    };
    for (int i = 0; i < n;) {
        int bestLength = 0, bestDistance = 0;
        if (i + 2 < n) {
            int candidate = head[hash(i)];
            // Chains run from newest to oldest, so distances only grow and the first candidate
            // outside the window ends the search. kMaxChain bounds the time spent on repetitive
            // data.
            for (int chain = 0; candidate >= 0 && i - candidate <= kWindow && chain < kMaxChain;
                 ++chain, candidate = prev[candidate]) {
                // A match may run past i into the bytes it is producing: nine equal bytes become
                // one literal and a match of length 8 at distance 1.
                const int limit = std::min(kMaxMatch, n - i);
                int l = 0;
                while (l < limit && data[candidate + l] == data[i + l]) ++l;
                if (l > bestLength) {
                    bestLength = l, bestDistance = i - candidate;
                    if (l == limit) break;
                }
            }
        }
        // Different byte triples can share a hash, so a candidate may agree in fewer than 3 bytes.
        // Deflate has no code for such lengths, and a literal goes out instead.
        if (bestLength >= 3) {
            match(w, bestLength, bestDistance);
            // Positions inside the match are entered too, so later data can match from its middle.
            // This happens after the search, so a position never finds itself.
            for (int k = 0; k < bestLength; ++k) insert(i + k);
            i += bestLength;
        } else {
            literal(w, data[i]);
            insert(i);
            ++i;
        }
    }
    literal(w, 256);
    w.flush();
    const std::uint32_t a = adler32(data.data(), data.size());
    out.insert(out.end(), {std::uint8_t(a >> 24), std::uint8_t(a >> 16), std::uint8_t(a >> 8),
                           std::uint8_t(a)});
    return out;
}

namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.insert(out.end(), {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8),
                           std::uint8_t(v)});
}

void chunk(std::vector<std::uint8_t>& out, const char* type,
           const std::vector<std::uint8_t>& body) {
    put32(out, std::uint32_t(body.size()));
    // Taken after the length is written, because the CRC covers the type and body but not the
    // length.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    put32(out, crc32(&out[start], out.size() - start));
}

// Picks the neighbour closest to a + b - c, ties going to a, then b. Decoders repeat this choice,
// so the order must not change. With a = 10, b = 20, c = 12, p is 18 and the distances are 8, 2
// and 6, giving b.
int paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Each row with the filter that leaves the smallest sum of magnitudes, the usual guess at
// what compresses best.
std::vector<std::uint8_t> filtered(const std::uint8_t* rgba, int w, int h) {
    const std::size_t row = std::size_t(w) * 4;
    std::vector<std::uint8_t> out;
    out.reserve((row + 1) * std::size_t(h));
    std::vector<std::uint8_t> trial(row), best(row);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* cur = rgba + row * std::size_t(y);
        const std::uint8_t* up = y > 0 ? cur - row : nullptr;
        long bestScore = -1;
        int bestFilter = 0;
        for (int f = 0; f < 5; ++f) {
            long score = 0;
            for (std::size_t i = 0; i < row; ++i) {
                // Neighbours outside the image count as 0. The step of 4 bytes reaches the same
                // channel of the pixel to the left.
                const int a = i >= 4 ? cur[i - 4] : 0, b = up ? up[i] : 0;
                const int c = i >= 4 && up ? up[i - 4] : 0;
                const int pred = f == 0   ? 0
                                 : f == 1 ? a
                                 : f == 2 ? b
                                 : f == 3 ? (a + b) / 2
                                          : paeth(a, b, c);
                trial[i] = std::uint8_t(cur[i] - pred);
                // Scores the byte as a signed difference, so 255 counts as 1, not 255.
                score += trial[i] < 128 ? trial[i] : 256 - trial[i];
            }
            // The swap keeps the winner without copying; the old row left in trial is fully
            // overwritten by the next filter. Ties keep the lower filter number.
            if (bestScore < 0 || score < bestScore)
                bestScore = score, bestFilter = f, best.swap(trial);
        }
        out.push_back(std::uint8_t(bestFilter));
        out.insert(out.end(), best.begin(), best.end());
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> encodePng(const std::uint8_t* rgba, int w, int h) {
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    put32(ihdr, std::uint32_t(w));
    put32(ihdr, std::uint32_t(h));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive, no interlace
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", zlibCompress(filtered(rgba, w, h)));
    chunk(out, "IEND", {});
    return out;
}

bool writePng(const std::string& path, const std::uint8_t* rgba, int w, int h, std::string& error) {
    if (!rgba || w <= 0 || h <= 0 || w > (1 << 24) || h > (1 << 24)) {
        error =
            path + ": no image to write (" + std::to_string(w) + " x " + std::to_string(h) + ")";
        return false;
    }
    const std::vector<std::uint8_t> bytes = encodePng(rgba, w, h);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) {
        error = path + ": cannot open for writing";
        return false;
    }
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing pushes out buffered bytes, so a write error that shows up only here is still caught
    // by the check below.
    f.close();
    if (!f) {
        error = path + ": writing failed";
        return false;
    }
    return true;
}

}  // namespace host
