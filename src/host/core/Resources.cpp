// Resource lookup across the asset roots.
#include "host/core/Resources.h"

#include <cstdlib>
#include <filesystem>

namespace host {

std::vector<std::string> resourceRoots() {
    std::vector<std::string> roots;
    // A variable that is set but empty adds no root.
    if (const char* env = std::getenv("HAULAGE_ASSETS"); env && *env) roots.emplace_back(env);
#ifdef HAULAGE_BUILD_ASSETS_DIR
    roots.emplace_back(HAULAGE_BUILD_ASSETS_DIR);
#endif
#ifdef HAULAGE_SOURCE_DIR
    roots.emplace_back(std::string(HAULAGE_SOURCE_DIR) + "/assets");
#endif
    return roots;
}

std::string findResource(std::string_view relative) {
    // Rejects ".." anywhere in the text, even inside a file name such as "a..b.wav".
    if (relative.empty() || relative.find("..") != std::string_view::npos) return {};
    for (const std::string& root : resourceRoots()) {
        std::filesystem::path p = std::filesystem::path(root) / std::string(relative);
        // With the error code overload, a root that cannot be read counts as a miss and the search
        // goes on instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

}  // namespace host
