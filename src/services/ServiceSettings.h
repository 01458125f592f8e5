// Reads the build's service settings (ad units, app id, store and developer-page addresses,
// mail subject and recipient) into the static fields of AdNetworkID_Android and AdNetwork.
//
// The file is found, in this order: $HAULAGE_SETTINGS; settings.json next to the scene
// ladder that is loaded; <source>/scenes/settings.json. A missing, malformed or oversized file,
// one that is not a regular file, or a key that is missing, not a text or not of its setting's
// form, is reported once with the "services" tag and leaves the affected settings empty; the
// game runs on without ads, links and mail.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace ServiceSettings {

// A settings file is a few hundred bytes; anything past this is not one and is not read.
inline constexpr std::size_t kFileLimit = 1u << 20;

// Reads the settings once per process, at the first call; every service operation calls it
// before reading a setting. Call it yourself before reading a setting field directly.
void ensureLoaded();
// Reads `file` now (replacing every setting); false when the file is missing or malformed,
// true when it was read (missing or wrong keys are still reported).
bool load(const std::filesystem::path& file);
// Where ensureLoaded looks; empty when no candidate exists.
std::filesystem::path locate();
// Clears every setting and forgets that they were read.
void reset();

}  // namespace ServiceSettings
