// The services with the fixture settings: every platform call recorded by the headless back
// end and every log line of the run.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/platform/LocalPlatform.h"
#include "host/platform/Platform.h"
#include "services/ServiceSettings.h"

namespace services_test {

inline std::string servicesFixture(const std::string& file) {
    return std::string(HAULAGE_TEST_FIXTURES) + "/services/" + file;
}

class ServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        unsetenv("HAULAGE_SETTINGS");
        host::resetProcessState();
        host::Log::instance().setSink(
            [this](std::uint64_t, const std::string& line) { lines.push_back(line); });
        ASSERT_TRUE(ServiceSettings::load(servicesFixture("good.json")));
    }
    void TearDown() override {
        host::Log::instance().setSink({});
        unsetenv("HAULAGE_SETTINGS");
    }

    host::LocalPlatform& local() { return dynamic_cast<host::LocalPlatform&>(host::platform()); }
    const std::vector<host::PlatformCall>& calls() { return local().calls(); }
    std::vector<std::string> linesStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    // The game's own lines: everything without a runtime module tag.
    std::vector<std::string> gameLines() const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.rfind("platform: ", 0) != 0 && l.rfind("services: ", 0) != 0) out.push_back(l);
        return out;
    }

    std::vector<std::string> lines;
};

}  // namespace services_test
