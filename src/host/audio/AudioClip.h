// Sound clips: 16-bit samples loaded by name from the game's resources (audio/<name>.ogg or
// audio/<name>.wav), and how scene data names a clip in a field ("hitsound": "hit").
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/FieldCodec.h"

namespace host {

struct AudioClip {
    std::string name;
    int sampleRate = 0;                 // frames per second
    int channels = 0;                   // 1 or 2
    std::vector<std::int16_t> samples;  // interleaved by channel

    std::size_t frameCount() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    // Seconds at pitch 1; 0 for a silent stand-in of a clip that could not be read.
    double length() const {
        return sampleRate > 0 ? static_cast<double>(frameCount()) / sampleRate : 0.0;
    }
};

// Clips are shared and never change once made; null means "no clip".
using ClipRef = std::shared_ptr<const AudioClip>;

// The clip `name` from audio/<name>.ogg or .wav under the resource roots, read once and kept for
// the life of the process (so a mixer may hold plain pointers to it). A clip that is missing or
// unreadable is reported once and reads as a silent clip of length 0. "" gives null.
ClipRef loadClip(std::string_view name);

// A clip made in code (tests, generated sounds); not entered in the cache.
ClipRef makeClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

// Scene data names a clip by its resource name, or null for none.
template <>
struct FieldCodec<ClipRef> : PlainCodec<ClipRef> {
    static std::string kind() { return "audio clip name"; }
    static bool read(ClipRef& out, const Json& v, FieldContext&, std::string& err);
    static void write(const ClipRef& c, Json& out);
};

}  // namespace host
