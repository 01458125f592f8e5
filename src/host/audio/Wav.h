// Our reader of 16-bit PCM WAV files (mono or stereo). Anything else is refused with a reason
// a sound designer can act on; a malformed file never reads past its end.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "host/audio/AudioClip.h"

namespace host {

// Fills the format and samples of `out` (its name is left alone). False, with `error` set and
// `out` untouched, when the bytes are not a WAV file we can play.
bool decodeWav(std::span<const std::uint8_t> bytes, AudioClip& out, std::string& error);

// decodeWav on the contents of a file.
bool readWavFile(const std::string& path, AudioClip& out, std::string& error);

}  // namespace host
