// Shared fixture of the preferences tests: a fresh process state, an empty log and a scratch
// folder that is removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/core/Log.h"
#include "host/core/Registry.h"

namespace prefs_test {

// Only lines logged since the last sceneStarted() are looked at. SetUp() makes that call, so lines
// from earlier tests do not count.
inline std::vector<std::string> prefsLogLines() {
    std::vector<std::string> lines;
    for (const auto& l : host::Log::instance().sinceSceneStart())
        if (l.starts_with("prefs: ")) lines.push_back(l);
    return lines;
}

// Binary mode keeps every byte as stored. A file that cannot be opened reads as an empty string,
// not as an error.
inline std::string readText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeText(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

class PrefsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetProcessState();
        host::Log::instance().sceneStarted();
        std::string pattern = (std::filesystem::temp_directory_path() / "prefs-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable string, and dir may
        // be set only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of TearDown().
        std::filesystem::remove_all(dir, ec);
    }
    std::string path(const std::string& name = "prefs.txt") const { return (dir / name).string(); }

    std::filesystem::path dir;
};

}  // namespace prefs_test
