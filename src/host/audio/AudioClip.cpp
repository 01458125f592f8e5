// The process-wide clip cache: each clip name is read from the resources once.
#include "host/audio/AudioClip.h"

#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "host/audio/SoundFile.h"
#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/core/Resources.h"

namespace host {

bool FieldCodec<ClipRef>::read(ClipRef& out, const Json& v, FieldContext&, std::string& err) {
    if (v.is_null()) return out.reset(), true;
    if (!v.is_string()) return err = "expected an audio clip name or null", false;
    out = loadClip(v.get<std::string>());
    return true;
}

void FieldCodec<ClipRef>::write(const ClipRef& c, Json& out) {
    out = c ? Json(c->name) : Json();
}

namespace {

std::map<std::string, ClipRef, std::less<>>& cache() {
    static std::map<std::string, ClipRef, std::less<>> clips;
    return clips;
}

constexpr const char* kExtensions[] = {".ogg", ".wav"};

// The first resource root that has the clip in either format wins; within one root an Ogg
// file is taken before a WAV file of the same name.
std::string findClip(const std::string& name) {
    for (const std::string& root : resourceRoots())
        for (const char* extension : kExtensions) {
            const std::filesystem::path p =
                std::filesystem::path(root) / "audio" / (name + extension);
            std::error_code ec;
            if (std::filesystem::exists(p, ec)) return p.string();
        }
    return {};
}

ClipRef readClip(const std::string& name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    const std::string path = name.find("..") == std::string::npos ? findClip(name) : "";
    if (path.empty()) {
        hostLog("audio", "no clip '" + name + "' (audio/" + name + ".ogg or .wav is in no " +
                             "resource folder); it plays as silence");
        return clip;
    }
    AudioClip read;
    std::string error;
    if (!readSoundFile(path, read, error)) {
        hostLog("audio", path + ": " + error + "; clip '" + name + "' plays as silence");
        return clip;
    }
    read.name = name;
    *clip = std::move(read);
    return clip;
}

}  // namespace

ClipRef loadClip(std::string_view requested) {
    std::string_view name = requested;
    // Scene authors sometimes write the file name; the clip name is the same without it.
    for (std::string_view extension : kExtensions)
        if (name.size() > extension.size() && name.ends_with(extension))
            name.remove_suffix(extension.size());
    if (name.empty()) return nullptr;
    auto& clips = cache();
    if (auto it = clips.find(name); it != clips.end()) return it->second;
    ClipRef clip = readClip(std::string(name));
    clips.emplace(std::string(name), clip);
    return clip;
}

ClipRef makeClip(std::string name, int sampleRate, int channels,
                 std::vector<std::int16_t> samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->channels = channels;
    clip->samples = std::move(samples);
    return clip;
}

// A fresh process reads the files again (and reports a missing one again).
HOST_PROCESS_STATE(cache().clear());

}  // namespace host
