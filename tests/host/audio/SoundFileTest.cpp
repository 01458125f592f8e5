// Sound files into clips: WAV in the forms sound tools write, Ogg Vorbis, and the damaged or
// foreign files that must be refused with a reason and never crash.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "WavBytes.h"
#include "host/audio/SoundFile.h"

using namespace host;
using namespace audio_test;

namespace {

// Decodes WAV and Ogg Vorbis bytes with decodeSound, and files with readSoundFile, into an
// AudioClip of 16-bit samples. WAV input is built in memory, with rawWav for formats other than
// the usual 16-bit one; Ogg input comes from fixture files. Good input is checked for channels,
// rate and samples. Refused input must leave a reason in `err` and the clip as it was before the
// call.
const std::string kFixtures = std::string(HAULAGE_TEST_FIXTURES) + "/audio/";

// A file that cannot be opened gives an empty vector and no error, so tests check for that before
// relying on the content.
Bytes fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A WAV of one frame format, samples given as raw bytes.
Bytes rawWav(std::uint16_t format, std::uint16_t channels, std::uint16_t bits, const Bytes& data) {
    Bytes fmt;
    putTag(fmt, "fmt ");
    put32(fmt, 16);
    put16(fmt, format);
    put16(fmt, channels);
    put32(fmt, 8000);
    // Byte rate and block size follow from the format: 24-bit mono has blocks of 3 bytes and 24000
    // bytes a second.
    put32(fmt, 8000u * channels * bits / 8);
    put16(fmt, channels * bits / 8);
    put16(fmt, bits);
    Bytes chunk;
    putTag(chunk, "data");
    put32(chunk, std::uint32_t(data.size()));
    chunk.insert(chunk.end(), data.begin(), data.end());
    return riff({fmt, chunk});
}

// Samples are interleaved, so the walk starts at the channel's index and steps by the channel
// count: channel 1 of a stereo clip reads samples 1, 3, 5. Working in double lets -32768 give
// 32768, which 16 bits cannot hold.
double peak(const AudioClip& c, int channel) {
    double m = 0;
    for (std::size_t i = std::size_t(channel); i < c.samples.size(); i += std::size_t(c.channels))
        m = std::max(m, std::fabs(double(c.samples[i])));
    return m;
}

}  // namespace

TEST(SoundFile, DecodesSixteenBitWavExactly) {
    AudioClip mono;
    std::string err;
    ASSERT_TRUE(decodeSound(wav(), mono, err)) << err;
    EXPECT_EQ(mono.channels, 1);
    EXPECT_EQ(mono.sampleRate, 22050);
    // The values include both ends of the 16-bit range, which any scaling or clipping would
    // change.
    EXPECT_EQ(mono.samples, (std::vector<std::int16_t>{0, 1000, -1000, 32767, -32768, 7}));

    WavSpec s;
    s.channels = 2;
    s.rate = 44100;
    AudioClip stereo;
    ASSERT_TRUE(decodeSound(wav(s), stereo, err)) << err;
    EXPECT_EQ(stereo.channels, 2);
    // The same six samples make three frames when read as left and right pairs.
    EXPECT_EQ(stereo.frameCount(), 3u);
    EXPECT_EQ(stereo.samples, s.samples);
    EXPECT_DOUBLE_EQ(stereo.length(), 3.0 / 44100);
}

// Other sample formats come out as 16-bit samples at the same rate; more than two channels are
// mixed down to stereo.
TEST(SoundFile, ConvertsOtherSampleFormats) {
    struct Case {
        const char* what;
        Bytes file;
        int channels;
        std::vector<std::int16_t> samples;
    };
    // 8-bit samples are centred on 0x80, so 0xFF becomes 127 × 256 = 32512 and 0x00 becomes -128 ×
    // 256 = -32768. The float bytes end in 0x3F, which is 0.5 and so half of full scale, 16384.
    // The 24-bit value 0x400000 loses its low 8 bits and gives 16384; 0xC00000 is its negative.
    const Case cases[] = {
        {"8-bit unsigned", rawWav(1, 1, 8, {0x80, 0xFF, 0x00}), 1, {0, 32512, -32768}},
        {"32-bit float", rawWav(3, 1, 32, {0, 0, 0, 0, 0, 0, 0, 0x3F}), 1, {0, 16384}},
        {"24-bit", rawWav(1, 1, 24, {0, 0, 0x40, 0, 0, 0xC0}), 1, {16384, -16384}},
    };
    for (const Case& c : cases) {
        AudioClip clip;
        std::string err;
        ASSERT_TRUE(decodeSound(c.file, clip, err)) << c.what << ": " << err;
        EXPECT_EQ(clip.channels, c.channels) << c.what;
        EXPECT_EQ(clip.sampleRate, 8000) << c.what;
        ASSERT_EQ(clip.samples.size(), c.samples.size()) << c.what;
        // The tolerance leaves room for rounding: 0.5 may be scaled by 32767 or by 32768.
        for (std::size_t i = 0; i < c.samples.size(); ++i)
            EXPECT_NEAR(clip.samples[i], c.samples[i], 2) << c.what << " sample " << i;
    }
    Bytes quad;  // four channels, one frame
    for (std::int16_t v : {8000, 8000, 8000, 8000}) put16(quad, std::uint16_t(v));
    AudioClip mixed;
    std::string err;
    ASSERT_TRUE(decodeSound(rawWav(1, 4, 16, quad), mixed, err)) << err;
    EXPECT_EQ(mixed.channels, 2);
    EXPECT_EQ(mixed.frameCount(), 1u);
    // Only the sign is checked, so the weights used for mixing down are left open.
    EXPECT_GT(mixed.samples[0], 0);
}

// The fixture: a quarter second at 22050 Hz, 440 Hz on the left at 12000, 660 Hz on the right
// at 6000.
TEST(SoundFile, DecodesOggVorbis) {
    const Bytes ogg = fileBytes(kFixtures + "tone_stereo.ogg");
    ASSERT_FALSE(ogg.empty());
    AudioClip clip;
    std::string err;
    ASSERT_TRUE(decodeSound(ogg, clip, err)) << err;
    EXPECT_EQ(clip.channels, 2);
    EXPECT_EQ(clip.sampleRate, 22050);
    // Integer division: 5512 frames, not 5512.5.
    EXPECT_EQ(clip.frameCount(), 22050u / 4);
    // Vorbis is lossy, so peaks are only near the originals. The two accepted ranges, 10500 to
    // 13500 and 5000 to 7000, do not overlap, so swapped channels would fail.
    EXPECT_NEAR(peak(clip, 0), 12000, 1500);
    EXPECT_NEAR(peak(clip, 1), 6000, 1000);
    AudioClip fromFile;
    ASSERT_TRUE(readSoundFile(kFixtures + "tone_stereo.ogg", fromFile, err)) << err;
    EXPECT_EQ(fromFile.samples, clip.samples);
}

TEST(SoundFile, RefusesDamagedAndForeignFilesWithAReason) {
    const Bytes ogg = fileBytes(kFixtures + "tone_stereo.ogg");
    ASSERT_FALSE(ogg.empty());
    auto cut = [](Bytes b, std::size_t keep) {
        b.resize(keep);
        return b;
    };
    // Overwrites the bytes from `from` on with a fixed pattern, so a failure repeats exactly. Byte
    // 60 becomes 2220 mod 256 = 172.
    auto scrambled = [](Bytes b, std::size_t from) {
        for (std::size_t i = from; i < b.size(); ++i) b[i] = std::uint8_t(i * 37);
        return b;
    };
    Bytes notWave = wav();
    notWave[8] = 'A';
    Bytes hugeChunk = wav();
    // The RIFF header takes 12 bytes and the fmt chunk 24, so the data tag is at 36 and its size
    // at 40 to 43.
    hugeChunk[40] = hugeChunk[41] = hugeChunk[42] = hugeChunk[43] = 0xFF;  // data size 4 GB
    WavSpec noChannels;
    noChannels.channels = 0;
    WavSpec slow;
    slow.rate = 10;
    struct Case {
        const char* what;
        Bytes bytes;
        const char* error;
    };
    // The opening bytes decide which message comes: without a known signature it is "neither a
    // WAV", while a file that starts as RIFF/WAVE and fails later is an "unreadable WAV".
    const Case cases[] = {
        {"empty", {}, "neither a WAV"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "neither a WAV"},
        {"not WAVE", notWave, "neither a WAV"},
        {"WAV header only", cut(wav(), 12), "unreadable WAV"},
        {"no data chunk", riff({fmtChunk(WavSpec{})}), "unreadable WAV"},
        {"data size past the end", hugeChunk, "unreadable WAV"},
        {"no channels", wav(noChannels), "unreadable WAV"},
        {"rate 10 Hz", wav(slow), "sample rate 10 Hz"},
        {"Ogg page header only", cut(ogg, 20), "Ogg Vorbis"},
        {"Ogg without its setup", cut(ogg, 200), "Ogg Vorbis"},
        {"Ogg scrambled after its first page", scrambled(ogg, 60), "Ogg Vorbis"},
        {"Ogg of three channels", fileBytes(kFixtures + "three_channels.ogg"),
         "3 channels; only mono or stereo"},
        // Found by fuzz_assets: seven bytes of the first page changed.
        {"Ogg with a damaged first page", fileBytes(kFixtures + "codebook_damaged.ogg"),
         "Ogg Vorbis"},
    };
    for (const Case& c : cases) {
        AudioClip clip;
        // A name set beforehand shows that a failed decode does not overwrite or clear the clip.
        clip.name = "kept";
        std::string err;
        EXPECT_FALSE(decodeSound(c.bytes, clip, err)) << c.what;
        EXPECT_NE(err.find(c.error), std::string::npos) << c.what << ": " << err;
        EXPECT_EQ(clip.name, "kept") << c.what;
        EXPECT_TRUE(clip.samples.empty()) << c.what;
        EXPECT_EQ(clip.channels, 0) << c.what;
    }
}

TEST(SoundFile, ReportsFilesThatCannotBeRead) {
    AudioClip clip;
    std::string err;
    EXPECT_FALSE(readSoundFile("/nonexistent/haulage/none.wav", clip, err));
    EXPECT_EQ(err, "no such file");
    // A directory exists but is no sound file, so its message differs from that for a missing
    // path.
    EXPECT_FALSE(readSoundFile(std::filesystem::temp_directory_path().string(), clip, err));
    EXPECT_EQ(err, "not a regular file");
}
