// Reads a scene file and the template files it names and checks their structure: shapes and
// types of every key, component types, field names, transforms, template names and overrides,
// unique sibling names. Field values are checked later, when their objects exist.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "host/scene/SceneProblem.h"
#include "host/scene/SceneSchema.h"

namespace host::scenefile {

// Deepest nesting of objects (children, template copies) a scene may have.
constexpr int kMaxDepth = 128;

// `displayRoot`: file names in messages are relative to it.
void readScene(const std::filesystem::path& file, const std::filesystem::path& displayRoot,
               SceneDocument& doc, ProblemList& problems);

// The same for scene text in memory; template files are looked up beside `file`.
void readSceneText(std::string_view text, const std::filesystem::path& file,
                   const std::filesystem::path& displayRoot, SceneDocument& doc,
                   ProblemList& problems);

}  // namespace host::scenefile
