// Checks on the log for unit tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host/core/Log.h"

namespace testing_support {

// A log line that was written, or the failure that shows what was written instead.
inline ::testing::AssertionResult logged(const std::string& line) {
    if (host::Log::instance().contains(line)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "no log line \"" << line << "\" among "
           << ::testing::PrintToString(host::Log::instance().sinceSceneStart());
}

}  // namespace testing_support
