// The ladder: the scenes of the game in build order, so a scene's index is its position.
// Each entry names a scene and its file, relative to the ladder file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "host/scene/SceneProblem.h"

namespace host {

struct LadderEntry {
    std::string name;
    std::filesystem::path file;  // resolved against the ladder's folder
};

class SceneLadder {
  public:
    // Reads a ladder file; the entries change only if the whole file is valid.
    std::vector<SceneProblem> load(const std::filesystem::path& path);
    void clear();

    int count() const { return static_cast<int>(entries_.size()); }
    const LadderEntry* at(int index) const;
    int indexOf(std::string_view name) const;  // -1 when no scene has the name
    const std::vector<LadderEntry>& entries() const { return entries_; }
    // The ladder's folder: scene file names in messages are relative to it.
    const std::filesystem::path& directory() const { return directory_; }

  private:
    std::vector<LadderEntry> entries_;
    std::filesystem::path directory_;
};

}  // namespace host
