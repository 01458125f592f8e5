// The WAV reader: what it decodes, and the malformed files it refuses without reading past them.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "WavBytes.h"
#include "host/audio/Wav.h"

using namespace host;
using namespace audio_test;

// Feeds WAV images to decodeWav, which takes 16-bit PCM in mono or stereo, and checks the samples
// or the reason for refusal. Good files vary in chunk order, padding and header form. Bad ones
// start from a valid image with one thing changed, so the expected message points at that change.
// The last test goes through readWavFile for a path that does not exist.
TEST(AudioWav, DecodesMonoAndStereoSamples) {
    AudioClip mono;
    std::string err;
    ASSERT_TRUE(decodeWav(wav(), mono, err)) << err;
    EXPECT_EQ(mono.channels, 1);
    EXPECT_EQ(mono.sampleRate, 22050);
    EXPECT_EQ(mono.samples, (std::vector<std::int16_t>{0, 1000, -1000, 32767, -32768, 7}));
    EXPECT_DOUBLE_EQ(mono.length(), 6.0 / 22050);

    WavSpec s;
    s.channels = 2;
    s.rate = 44100;
    AudioClip stereo;
    ASSERT_TRUE(decodeWav(wav(s), stereo, err)) << err;
    EXPECT_EQ(stereo.channels, 2);
    EXPECT_EQ(stereo.frameCount(), 3u);
    EXPECT_DOUBLE_EQ(stereo.length(), 3.0 / 44100);
}

TEST(AudioWav, SkipsOtherChunksWithTheirPaddingAndFindsChunksInAnyOrder) {
    WavSpec s;
    Bytes list;
    putTag(list, "LIST");
    put32(list, 3);  // odd size: one pad byte follows
    // Three bytes of content and the pad byte. A reader that skipped only three would look for the
    // next chunk one byte too early.
    list.insert(list.end(), {'a', 'b', 'c', 0});
    AudioClip clip;
    std::string err;
    // The data chunk comes before fmt, so samples cannot be interpreted until both have been
    // found.
    ASSERT_TRUE(decodeWav(riff({list, dataChunk(s.samples), fmtChunk(s)}), clip, err)) << err;
    EXPECT_EQ(clip.samples, s.samples);
}

TEST(AudioWav, ReadsExtensiblePcmAndDropsATrailingHalfFrame) {
    WavSpec s;
    Bytes fmt;
    putTag(fmt, "fmt ");
    // 16 basic bytes, 2 for the extension size and 22 of extension.
    put32(fmt, 40);
    put16(fmt, 0xFFFE);
    put16(fmt, 1);
    put32(fmt, 8000);
    put32(fmt, 16000);
    put16(fmt, 2);
    put16(fmt, 16);
    put16(fmt, 22);  // extension size
    put16(fmt, 16);  // valid bits
    put32(fmt, 4);   // channel mask
    put16(fmt, 1);   // sub-format: PCM, then the rest of the GUID
    // These 14 bytes are zero and the file is still accepted: the format is taken from the two
    // bytes before them.
    fmt.insert(fmt.end(), 14, 0);
    Bytes data = dataChunk({5, 6, 7});
    // Byte 4 is the low byte of the chunk size, raised from 6 to 7 to match the byte added next.
    // No pad byte follows, which is accepted at the end of the file.
    data[4] = 7;  // seven bytes: three frames and half of a fourth
    data.push_back(0x55);
    AudioClip clip;
    std::string err;
    ASSERT_TRUE(decodeWav(riff({fmt, data}), clip, err)) << err;
    EXPECT_EQ(clip.sampleRate, 8000);
    EXPECT_EQ(clip.samples, (std::vector<std::int16_t>{5, 6, 7}));
}

TEST(AudioWav, RefusesMalformedFilesWithAReason) {
    const WavSpec good;
    auto with = [](std::function<void(WavSpec&)> change) {
        WavSpec s;
        change(s);
        return wav(s);
    };
    auto truncated = [](Bytes b, std::size_t keep) {
        b.resize(keep);
        return b;
    };
    Bytes hugeChunk = wav();
    // The fmt size is at bytes 16 to 19, after the 12-byte header and the tag. Added to a 32-bit
    // position this size would wrap round, so it has to be compared with the bytes that are left.
    hugeChunk[16] = hugeChunk[17] = hugeChunk[18] = hugeChunk[19] = 0xFF;  // fmt size 4 GB
    Bytes shortFmt = riff({[] {
                               Bytes b;
                               putTag(b, "fmt ");
                               put32(b, 8);
                               b.insert(b.end(), 8, 1);
                               return b;
                           }(),
                           dataChunk(good.samples)});
    Bytes notWave = wav();
    notWave[8] = 'A';
    Bytes notRiff = wav();
    notRiff[0] = 'X';

    struct Case {
        const char* what;
        Bytes bytes;
        const char* error;
    };
    // The cut files still promise more than they hold. Without its last 3 bytes the 56-byte file
    // has 9 of 12 data bytes; cut at 30, the fmt chunk has 10 of its 16. Block align 3 is refused
    // because 16-bit mono needs 2.
    const std::vector<Case> cases = {
        {"empty", {}, "too short"},
        {"11 bytes", truncated(wav(), 11), "too short"},
        {"not RIFF", notRiff, "not a RIFF/WAVE"},
        {"not WAVE", notWave, "not a RIFF/WAVE"},
        {"no fmt", riff({dataChunk(good.samples)}), "no 'fmt '"},
        {"no data", riff({fmtChunk(good)}), "no 'data'"},
        {"short fmt", shortFmt, "too short"},
        {"float samples", with([](WavSpec& s) { s.format = 3; }), "not PCM"},
        {"8-bit", with([](WavSpec& s) { s.bits = 8; }), "8-bit"},
        {"24-bit", with([](WavSpec& s) { s.bits = 24; }), "24-bit"},
        {"no channels", with([](WavSpec& s) { s.channels = 0; }), "0 channels"},
        {"six channels", with([](WavSpec& s) { s.channels = 6; }), "6 channels"},
        {"rate 0", with([](WavSpec& s) { s.rate = 0; }), "sample rate 0"},
        {"block align", with([](WavSpec& s) { s.blockAlign = 3; }), "block align 3"},
        {"data past the end", truncated(wav(), wav().size() - 3), "'data'"},
        {"chunk size overflow", hugeChunk, "runs past the end"},
        {"header cut inside a chunk", truncated(riff({fmtChunk(good)}), 30), "runs past"},
    };
    for (const Case& c : cases) {
        AudioClip clip;
        // The name, the empty samples and the zero channels together show that a refused file
        // leaves the clip untouched.
        clip.name = "kept";
        std::string err;
        EXPECT_FALSE(decodeWav(c.bytes, clip, err)) << c.what;
        EXPECT_NE(err.find(c.error), std::string::npos) << c.what << ": " << err;
        EXPECT_EQ(clip.name, "kept") << c.what;
        EXPECT_TRUE(clip.samples.empty()) << c.what;
        EXPECT_EQ(clip.channels, 0) << c.what;
    }
}

TEST(AudioWav, ReportsAFileThatCannotBeOpened) {
    AudioClip clip;
    std::string err;
    EXPECT_FALSE(readWavFile("/nonexistent/haulage/none.wav", clip, err));
    // The message carries the path, so it can be understood without knowing the call.
    EXPECT_NE(err.find("cannot open /nonexistent/haulage/none.wav"), std::string::npos) << err;
}
