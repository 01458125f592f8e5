// Reading scene data files: JSON with the line and column of a syntax error, and keys given
// twice in one object reported (the reader would otherwise keep only the last silently).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "host/scene/SceneProblem.h"

namespace host {

using Json = nlohmann::json;

struct SourceFile {
    std::filesystem::path path;
    std::string display;  // the name used in messages
    Json doc;
    bool parsed = false;  // false when unreadable or malformed; doc is then null
};

// Parses `text`; problems go to `problems` under the name `display`. Returns false if the
// text is not JSON at all (duplicate keys are reported but still give a document).
bool parseJsonText(std::string_view text, const std::string& display, Json& out,
                   ProblemList& problems);

// Reads and parses one file.
std::unique_ptr<SourceFile> readJsonFile(const std::filesystem::path& path, std::string display,
                                         ProblemList& problems);

// How a file is named in messages: relative to `root` when it lies below it.
std::string displayName(const std::filesystem::path& file, const std::filesystem::path& root);

}  // namespace host
