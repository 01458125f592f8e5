// Synthesises the game's sound clips (engine loop, click, typing, horn, hit, footsteps, tyre
// screech, the menu and level music loops) as
// 16-bit mono WAV files. A clip that is authored (NAME.ogg or NAME.wav in the --authored folder)
// is copied instead, so the output folder always holds the full set, one file a clip.
//
//   gen_audio --out <dir> [--authored <dir>]
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 22050;
constexpr double kTau = 6.283185307179586;

using Samples = std::vector<double>;

// Fixed seeds keep every build's clips identical.
struct Noise {
    std::uint32_t state;
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state / 2147483648.0 - 1.0;
    }
};

Samples silence(double seconds) {
    return Samples(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0);
}

double at(std::size_t i) {
    return static_cast<double>(i) / kRate;
}

void normalise(Samples& s, double peak) {
    double m = 0;
    for (double v : s) m = std::max(m, std::fabs(v));
    if (m > 0)
        for (double& v : s) v *= peak / m;
}

// Short ramps at both ends so a one-shot starts and stops without a click.
void fadeEnds(Samples& s, double seconds) {
    const std::size_t n = std::min(s.size() / 2, static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < n; ++i) {
        const double g = static_cast<double>(i) / n;
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

// One-pole low-pass run round the buffer twice, so the filtered noise is periodic too.
Samples loopedNoise(std::size_t n, double cutoffHz, std::uint32_t seed) {
    Noise rng{seed};
    Samples x(n);
    for (double& v : x) v = rng.next();
    const double a = 1 - std::exp(-kTau * cutoffHz / kRate);
    Samples y(n);
    double state = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < n; ++i) y[i] = state += a * (x[i] - state);
    return y;
}

// Half a second holding whole cycles of every partial, so the loop point is seamless.
Samples engine() {
    Samples s = silence(0.5);
    const double base = 40;    // 20 cycles per loop
    const double firing = 20;  // 10 pulses per loop
    const Samples rumble = loopedNoise(s.size(), 300, 0x1234u);
    Noise phases{0xBEEFu};
    double phase[13];
    for (double& p : phase) p = (phases.next() + 1) * kTau / 2;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = at(i);
        double v = 0;
        for (int k = 1; k <= 12; ++k)
            v += std::sin(kTau * base * k * t + phase[k]) / std::pow(k, 0.8);
        v *= 1 + 0.35 * std::sin(kTau * firing * t);
        s[i] = v + 1.5 * rumble[i];
    }
    normalise(s, 0.7);
    return s;
}

Samples click() {
    Samples s = silence(0.05);
    Noise rng{0x51u};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = at(i);
        s[i] = std::sin(kTau * 1800 * t) * std::exp(-t / 0.006) +
               0.5 * rng.next() * std::exp(-t / 0.002);
    }
    normalise(s, 0.8);
    fadeEnds(s, 0.001);
    return s;
}

Samples typing() {
    Samples s = silence(0.04);
    Noise rng{0x77u};
    double last = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = at(i);
        const double n = rng.next();
        s[i] = (n - last) * std::exp(-t / 0.004) +
               0.3 * std::sin(kTau * 3500 * t) * std::exp(-t / 0.003);
        last = n;
    }
    normalise(s, 0.6);
    fadeEnds(s, 0.001);
    return s;
}

Samples horn() {
    Samples s = silence(0.6);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = at(i);
        double v = 0;
        for (double f : {415.0, 520.0})
            for (int k = 1; k <= 7; k += 2) v += std::sin(kTau * f * k * t) / k;
        const double attack = std::min(1.0, t / 0.015);
        const double release = std::min(1.0, (0.6 - t) / 0.06);
        s[i] = v * attack * std::max(0.0, release);
    }
    normalise(s, 0.7);
    return s;
}

Samples hit() {
    Samples s = silence(0.45);
    Noise rng{0x4817u};
    double low = 0;
    double sweep = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = at(i);
        sweep += kTau * (40 + 50 * std::exp(-t / 0.05)) / kRate;
        low += 0.3 * (rng.next() - low);
        s[i] = std::sin(sweep) * std::exp(-t / 0.12) + 0.8 * low * std::exp(-t / 0.05) +
               0.2 * (std::sin(kTau * 700 * t) + std::sin(kTau * 1130 * t)) * std::exp(-t / 0.15);
    }
    normalise(s, 0.8);
    fadeEnds(s, 0.002);
    return s;
}

// Two steps in a looping 0.8 s; both ends are quiet, so the loop point is seamless.
Samples footsteps() {
    Samples s = silence(0.8);
    Noise rng{0xF007u};
    double low = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = at(i);
        low += 0.2 * (rng.next() - low);
        double v = 0;
        for (double step : {0.02, 0.42}) {
            const double d = t - step;
            if (d < 0) continue;
            v += std::sin(kTau * 70 * d) * std::exp(-d / 0.03) + 0.6 * low * std::exp(-d / 0.02);
        }
        s[i] = v;
    }
    normalise(s, 0.6);
    return s;
}

// Tyres sliding: a squeal wavering round 1.1 kHz over band-limited noise. Its partials hold
// whole cycles in the 0.6 s, so it loops seamlessly.
Samples screech() {
    Samples s = silence(0.6);
    const Samples hiss = loopedNoise(s.size(), 2500, 0x5C4Eu);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = at(i);
        const double waver = 0.004 * std::sin(kTau * 5 * t);  // 3 wavers a loop
        const double squeal =
            std::sin(kTau * 1100 * (t + waver)) + 0.4 * std::sin(kTau * 2200 * (t + waver));
        s[i] = squeal + 2.0 * hiss[i];
    }
    normalise(s, 0.5);
    return s;
}

// A soft plucked note at `hz` starting at `start` seconds, added into `s`.
void pluck(Samples& s, double start, double hz, double length, double gain) {
    const std::size_t first = static_cast<std::size_t>(start * kRate);
    const std::size_t n = static_cast<std::size_t>(length * kRate);
    for (std::size_t i = 0; i < n && first + i < s.size(); ++i) {
        const double t = at(i);
        const double env = std::min(1.0, t / 0.01) * std::exp(-t / (length * 0.35));
        s[first + i] += gain * env *
                        (std::sin(kTau * hz * t) + 0.3 * std::sin(kTau * 2 * hz * t) +
                         0.1 * std::sin(kTau * 3 * hz * t));
    }
}

double noteHz(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// A looping tune: a bass note on every beat and a melody over four bars of four beats. Every
// note dies away before the bar ends, so the loop point is seamless.
Samples tune(double bpm, const int (&bass)[4], const int (&melody)[16], double swing) {
    const double beat = 60.0 / bpm;
    Samples s = silence(16 * beat);
    for (int bar = 0; bar < 4; ++bar)
        for (int b = 0; b < 4; ++b) {
            const double at0 = (bar * 4 + b) * beat;
            pluck(s, at0, noteHz(bass[bar] - 24), beat * 0.9, 0.8);
            const int m = melody[bar * 4 + b];
            if (m > -99) pluck(s, at0 + (b % 2 ? swing * beat : 0), noteHz(m), beat * 0.8, 0.5);
        }
    normalise(s, 0.5);
    fadeEnds(s, 0.003);
    return s;
}

// The menus: unhurried, in a major key.
Samples musicMenu() {
    const int bass[4] = {3, -2, 0, -4};
    const int melody[16] = {10, 7, 3, 7, 5, 2, -2, 2, 7, 3, 0, 3, 5, -99, 2, -99};
    return tune(96, bass, melody, 0.0);
}

// The levels: quicker, with a push on the off-beats.
Samples musicLevel() {
    const int bass[4] = {0, 0, -4, -2};
    const int melody[16] = {12, 15, 12, 10, 12, 15, 17, 15, 8, 12, 15, 12, 10, 14, 17, 14};
    return tune(124, bass, melody, 0.12);
}

void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

std::string wavBytes(const Samples& s) {
    const auto dataBytes = static_cast<std::uint32_t>(s.size() * 2);
    std::string out = "RIFF";
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (double v : s) {
        const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }
    return out;
}

// Written beside the target and renamed, so a reader never sees half a file.
bool writeFile(const fs::path& path, const std::string& bytes) {
    const fs::path part = path.string() + ".part";
    {
        std::ofstream f(part, std::ios::binary | std::ios::trunc);
        if (!f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
    }
    std::error_code ec;
    fs::rename(part, path, ec);
    return !ec;
}

struct ClipMaker {
    const char* name;
    std::function<Samples()> make;
};

}  // namespace

int main(int argc, char** argv) {
    fs::path out, authored;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--out") {
            out = argv[i + 1];
        } else if (flag == "--authored") {
            authored = argv[i + 1];
        } else {
            std::fprintf(stderr, "gen_audio: unknown option %s\n", flag.c_str());
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: gen_audio --out <dir> [--authored <dir>]\n");
        return 2;
    }
    std::error_code ec;
    fs::create_directories(out, ec);

    const ClipMaker clips[] = {{"engine", engine},
                               {"click", click},
                               {"typing", typing},
                               {"horn", horn},
                               {"hit", hit},
                               {"footsteps", footsteps},
                               {"screech", screech},
                               {"music_menu", musicMenu},
                               {"music_level", musicLevel}};
    for (const ClipMaker& c : clips) {
        std::string file = std::string(c.name) + ".wav";
        std::string bytes;
        for (const char* extension : {".ogg", ".wav"}) {
            const fs::path source = authored / (c.name + std::string(extension));
            if (authored.empty() || !fs::is_regular_file(source, ec)) continue;
            std::ifstream in(source, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            file = source.filename().string();
            break;
        }
        if (bytes.empty()) bytes = wavBytes(c.make());
        const fs::path target = out / file;
        if (!writeFile(target, bytes)) {
            std::fprintf(stderr, "gen_audio: cannot write %s\n", target.string().c_str());
            return 1;
        }
        // The clip's other format from an earlier build would be found beside it.
        const bool ogg = file.ends_with(".ogg");
        fs::remove(out / (c.name + std::string(ogg ? ".wav" : ".ogg")), ec);
    }
    return 0;
}
