// Helpers for the audio tests: clips of a given length, log counting, a resource folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "host/audio/AudioClip.h"
#include "host/core/Log.h"

namespace audio_test {

// A mono clip of `seconds` at 1000 frames a second.
inline host::ClipRef clipOf(double seconds, std::string name = "test") {
    const auto frames = static_cast<std::size_t>(seconds * 1000 + 0.5);
    return host::makeClip(std::move(name), 1000, 1, std::vector<std::int16_t>(frames, 1000));
}

inline int logLinesContaining(std::string_view text) {
    int n = 0;
    for (const auto& line : host::Log::instance().sinceSceneStart())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

// A fresh folder used as the first resource root while the object lives.
class ResourceFolder {
  public:
    ResourceFolder() {
        // The test's own name too: under node every process has the same pid, and ctest runs
        // a file's tests side by side.
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string who = test ? std::string(test->test_suite_name()) + "." + test->name() : "";
        root_ = std::filesystem::temp_directory_path() /
                ("haulage-audio-" + std::to_string(::getpid()) + "-" + std::to_string(++count()) +
                 "-" + who);
        std::filesystem::create_directories(root_ / "audio");
        ::setenv("HAULAGE_ASSETS", root_.c_str(), 1);
    }
    ~ResourceFolder() {
        ::unsetenv("HAULAGE_ASSETS");
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ResourceFolder(const ResourceFolder&) = delete;
    ResourceFolder& operator=(const ResourceFolder&) = delete;
    std::filesystem::path clipPath(const std::string& name,
                                   const std::string& extension = ".wav") const {
        return root_ / "audio" / (name + extension);
    }

  private:
    static int& count() {
        static int n = 0;
        return n;
    }
    std::filesystem::path root_;
};

}  // namespace audio_test
