// WAV through SDL_LoadWAV_RW and SDL's format conversion; Ogg Vorbis through libvorbisfile.
#include "host/audio/SoundFile.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include <vorbis/vorbisfile.h>

namespace host {

namespace {

// Turns a sound file, on disk or in memory, into a clip of interleaved 16-bit samples.
// readSoundFile checks and loads the file, decodeSound applies the size limit and picks a decoder
// by the leading tags, and that decoder fills the clip. Each step reports trouble by returning
// false with a reason in `error`, and both decoders work on local buffers and write to `out` only
// after their last check. The size limit has to be tested before decoding, because the WAV decoder
// narrows the byte count to int.
constexpr int kMinRate = 1000, kMaxRate = 192000;

// Returns false so that a caller can set the reason and leave in one statement.
bool fail(std::string& error, std::string text) {
    error = std::move(text);
    return false;
}

// The length is tested before the compare, so input shorter than the tag simply does not match.
bool startsWith(std::span<const std::uint8_t> bytes, std::size_t at, const char* tag) {
    const std::size_t n = std::strlen(tag);
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, tag, n) == 0;
}

// Both ends are allowed: 1000 and 192000 Hz pass, 999 Hz is refused.
bool checkRate(long rate, std::string& error) {
    if (rate < kMinRate || rate > kMaxRate)
        return fail(error, "sample rate " + std::to_string(rate) + " Hz is out of range");
    return true;
}

std::string longError() {
    return "more than " + std::to_string(kMaxClipSamples) +
           " samples (ten minutes of 48 kHz stereo)";
}

// SDL reads every WAV flavour it knows (PCM of 8 to 32 bits, float, ADPCM, A-law, mu-law) and
// converts it; more than two channels are mixed down to stereo.
bool decodeWav(std::span<const std::uint8_t> bytes, AudioClip& out, std::string& error) {
    // A data chunk cut short is a damaged file, not a shorter sound; a RIFF size that does not
    // match is common among sound tools and harmless.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    // SDL reads `bytes` in place rather than copying them, so they must stay alive until the load
    // below is done.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return fail(error, std::string("cannot read WAV: ") + SDL_GetError());
    SDL_AudioSpec spec{};
    Uint8* raw = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close `rw` whether the load succeeds or not, so no path here closes it.
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &raw, &length))
        return fail(error, std::string("unreadable WAV (") + SDL_GetError() + ")");
    // From here on, each return gives SDL's buffer back through SDL_FreeWAV.
    const std::unique_ptr<Uint8, void (*)(Uint8*)> owned(raw, SDL_FreeWAV);
    if (!checkRate(spec.freq, error)) return false;
    if (spec.channels == 0) return fail(error, "no channels");
    const int channels = spec.channels == 1 ? 1 : 2;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                          Uint8(channels), spec.freq) < 0)
        return fail(error, std::string("cannot convert its samples (") + SDL_GetError() + ")");
    // Size of one frame as SDL decoded it, before conversion: stereo float gives 32 / 8 * 2 = 8
    // bytes.
    const std::size_t frameBytes = std::size_t(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    const std::size_t frames = frameBytes ? length / frameBytes : 0;  // a trailing part frame goes
    // The limit counts samples after the mix-down, so a six-channel frame counts as two. It also
    // keeps the int below in range: 28.8 million frames of eight float channels are 921.6 million
    // bytes.
    if (frames * std::size_t(channels) > kMaxClipSamples) return fail(error, longError());
    cvt.len = int(frames * frameBytes);
    // SDL converts in place and may need more room than the input on the way, up to len * len_mult
    // bytes.
    std::vector<Uint8> buffer(std::size_t(cvt.len) * std::size_t(std::max(cvt.len_mult, 1)));
    if (cvt.len > 0) std::memcpy(buffer.data(), raw, std::size_t(cvt.len));
    cvt.buf = buffer.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0)
        return fail(error, std::string("cannot convert its samples (") + SDL_GetError() + ")");
    // When no conversion is needed len_cvt is not filled in, and the input length is already the
    // result.
    const std::size_t converted = std::size_t(cvt.needed ? cvt.len_cvt : cvt.len);
    // Rounds down to whole frames: 4002 bytes of stereo give 4002 / 4 = 1000 frames, so 2000
    // samples.
    const std::size_t count = converted / (2 * std::size_t(channels)) * std::size_t(channels);
    out.samples.resize(count);
    std::memcpy(out.samples.data(), buffer.data(), count * 2);
    out.channels = channels;
    out.sampleRate = spec.freq;
    return true;
}

// libvorbisfile reads the file from memory, one way: a clip needs no seeking.
struct MemoryFile {
    std::span<const std::uint8_t> bytes;
    // Bytes already handed out. It stays at or below bytes.size(), which keeps the subtraction in
    // read from wrapping.
    std::size_t at = 0;

    static std::size_t read(void* to, std::size_t size, std::size_t count, void* self) {
        auto& f = *static_cast<MemoryFile*>(self);
        // Works like fread and hands out whole items only: with 10 bytes left, a request for 5
        // items of 4 bytes gets 2. At the end it returns 0, which libvorbisfile takes as end of
        // file.
        const std::size_t n = size ? std::min(count, (f.bytes.size() - f.at) / size) : 0;
        std::memcpy(to, f.bytes.data() + f.at, n * size);
        f.at += n * size;
        return n;
    }
};

std::string vorbisError(long code) {
    switch (code) {
        case OV_HOLE:
            return "a gap in its data";
        case OV_EREAD:
            return "a read error";
        case OV_ENOTVORBIS:
            return "no Vorbis data";
        case OV_EVERSION:
            return "a Vorbis version this game cannot read";
        case OV_EBADHEADER:
            return "a damaged Vorbis header";
        case OV_EBADPACKET:
            return "a damaged packet";
        case OV_EBADLINK:
            return "a damaged link between streams";
        case OV_EIMPL:
            return "a Vorbis feature this game cannot read";
        default:
            return "libvorbisfile error " + std::to_string(code);
    }
}

bool decodeVorbis(std::span<const std::uint8_t> bytes, AudioClip& out, std::string& error) {
    MemoryFile file{bytes};
    const ov_callbacks oneWay{&MemoryFile::read, nullptr, nullptr, nullptr};
    OggVorbis_File vf;
    if (const int e = ov_open_callbacks(&file, &vf, nullptr, 0, oneWay); e < 0)
        return fail(error, "unreadable Ogg Vorbis (" + vorbisError(e) + ")");
    // Guarded only after a successful open, since a failed one leaves nothing to clear. Being
    // declared after `file` and `vf`, it is destroyed before them.
    const std::unique_ptr<OggVorbis_File, int (*)(OggVorbis_File*)> owned(&vf, ov_clear);
    const vorbis_info* info = ov_info(&vf, -1);
    if (!info) return fail(error, "unreadable Ogg Vorbis (no stream information)");
    if (!checkRate(info->rate, error)) return false;
    if (info->channels != 1 && info->channels != 2)
        return fail(error, std::to_string(info->channels) + " channels; only mono or stereo");
    // Copied out because ov_info describes the current stream, which can change as a chained file
    // is read.
    const int channels = info->channels;
    const long rate = info->rate;
    std::vector<std::int16_t> samples;
    char chunk[8192];
    const int bigEndian = std::endian::native == std::endian::big ? 1 : 0;
    for (int section = 0;;) {
        // Asks for signed 16-bit samples in the machine's own byte order, so that they can be
        // copied straight into int16_t. The result is a byte count, often less than the whole
        // chunk.
        const long n = ov_read(&vf, chunk, int(sizeof chunk), bigEndian, 2, 1, &section);
        if (n == 0) break;
        if (n < 0) return fail(error, "damaged Ogg Vorbis (" + vorbisError(n) + ")");
        // A chained file whose later part has another form would be played wrongly.
        const vorbis_info* now = ov_info(&vf, -1);
        if (!now || now->channels != channels || now->rate != rate)
            return fail(error, "damaged Ogg Vorbis (its channels or rate change part way)");
        const std::size_t count = std::size_t(n) / 2;
        const std::size_t at = samples.size();
        samples.resize(at + count);
        std::memcpy(samples.data() + at, chunk, count * 2);
        // Tested after each chunk, so a long file is stopped at most 4096 samples past the limit.
        if (samples.size() > kMaxClipSamples) return fail(error, longError());
    }
    samples.resize(samples.size() / std::size_t(channels) * std::size_t(channels));
    out.samples = std::move(samples);
    out.channels = channels;
    out.sampleRate = int(rate);
    return true;
}

}  // namespace

bool decodeSound(std::span<const std::uint8_t> bytes, AudioClip& out, std::string& error) {
    if (bytes.size() > kMaxSoundFileBytes) return fail(error, "larger than a sound file may be");
    // Bytes 4 to 7 hold the RIFF size, which is not looked at here. Wav.h declares a decodeWav
    // with the same parameters; including it in this file would make this call ambiguous.
    if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WAVE"))
        return decodeWav(bytes, out, error);
    if (startsWith(bytes, 0, "OggS")) return decodeVorbis(bytes, out, error);
    return fail(error, "neither a WAV (RIFF/WAVE) nor an Ogg Vorbis file");
}

bool readSoundFile(const std::string& path, AudioClip& out, std::string& error) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) return fail(error, "no such file");
    // Tested before opening, because some platforms let a directory be opened as a stream.
    if (!std::filesystem::is_regular_file(status)) return fail(error, "not a regular file");
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // Refuses an oversized file before the buffer for it is allocated.
    if (ec || size > kMaxSoundFileBytes) return fail(error, "larger than a sound file may be");
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A short read also sets the stream's fail state, so a file that shrank after it was measured
    // is refused. An empty file passes here and is turned down by decodeSound.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        return fail(error, "cannot read the file");
    return decodeSound(bytes, out, error);
}

}  // namespace host
