// Shared fixture of the platform tests: a fresh process, a way to put a back end in place and
// keep hold of it, and the runtime's "platform: " log lines.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/platform/DesktopPlatform.h"
#include "host/platform/HeadlessPlatform.h"

namespace platform_test {

// Installs a back end as the process's services and returns it.
template <class T, class... Args>
T& install(Args&&... args) {
    auto services = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *services;
    host::setPlatformServices(std::move(services));
    return ref;
}

// A desktop back end whose opener only remembers what it was asked to start.
struct RecordingLauncher {
    std::shared_ptr<std::vector<std::vector<std::string>>> started =
        std::make_shared<std::vector<std::vector<std::string>>>();
    bool succeeds = true;
    host::DesktopPlatform::Launcher launcher() const {
        return [started = started, ok = succeeds](const std::vector<std::string>& argv) {
            started->push_back(argv);
            return ok;
        };
    }
};

inline std::vector<std::string> platformLines() {
    std::vector<std::string> lines;
    for (const auto& l : host::Log::instance().sinceSceneStart())
        if (l.starts_with("platform: ")) lines.push_back(l.substr(10));
    return lines;
}

inline std::vector<std::string> described(const std::vector<host::PlatformCall>& calls) {
    std::vector<std::string> out;
    for (const auto& c : calls) out.push_back(c.describe());
    return out;
}

class PlatformFixture : public ::testing::Test {
  protected:
    void SetUp() override { host::resetProcessState(); }
    void TearDown() override { host::resetProcessState(); }
};

}  // namespace platform_test
