// Reading sound files into clips: WAV through SDL's reader (more than two channels mixed down
// to stereo), mono or stereo Ogg Vorbis through libvorbisfile; 16-bit samples at the file's own
// rate.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "host/audio/AudioClip.h"

namespace host {

// The most samples a clip may hold (ten minutes of 48 kHz stereo); a longer sound is taken for
// a damaged file rather than given the memory it asks for.
constexpr std::size_t kMaxClipSamples = std::size_t{48000} * 2 * 600;
constexpr std::uintmax_t kMaxSoundFileBytes = 64u << 20;

// Fills the format and samples of `out` (its name is left alone) from a WAV or Ogg Vorbis file
// in memory, told apart by their first bytes. False, with a reason a sound designer can act on
// and `out` untouched, for anything else; a damaged file never crashes.
bool decodeSound(std::span<const std::uint8_t> bytes, AudioClip& out, std::string& error);

// decodeSound on a regular file of at most kMaxSoundFileBytes.
bool readSoundFile(const std::string& path, AudioClip& out, std::string& error);

}  // namespace host
