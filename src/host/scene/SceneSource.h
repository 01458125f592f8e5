// Where a scene to load comes from and what it will report as its name and build index.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace host {

struct SceneSource {
    std::filesystem::path file;
    std::filesystem::path displayRoot;  // file names in messages are relative to it
    std::string sceneName;
    int buildIndex = -1;
    std::optional<std::string> text;  // the file's contents, when they do not come from disk
};

}  // namespace host
