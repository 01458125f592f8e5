// The record of platform calls that tests and the runner read: in order, and bounded, so that a
// game left running for hours (or a soak of many rounds) does not grow with every call.
#include <gtest/gtest.h>

#include <string>

#include "PlatformTestSupport.h"

using namespace host;
using platform_test::install;

namespace {

class PlatformCalls : public platform_test::PlatformFixture {};

TEST_F(PlatformCalls, ALongRunKeepsTheLatestCallsInOrder) {
    auto& headless = install<HeadlessPlatform>();
    Log::instance().setKeepLines(false);  // the log's own lines are not what this measures
    constexpr int kCalls = 20000;
    auto url = [](int i) { return "https://example.org/" + std::to_string(i); };
    for (int i = 0; i < kCalls; ++i) headless.openUrl(url(i));
    const auto& calls = headless.calls();
    EXPECT_LE(calls.size(), 2 * LocalPlatform::kKeptCalls) << "the record grows with every call";
    ASSERT_GE(calls.size(), LocalPlatform::kKeptCalls) << "recent calls must stay readable";
    const int first = kCalls - static_cast<int>(calls.size());
    for (std::size_t i = 0; i < calls.size(); i += 97)
        EXPECT_EQ(calls[i].name, url(first + int(i)));
    EXPECT_EQ(calls.back().name, url(kCalls - 1));

    headless.clearCalls();
    headless.vibrate();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, "vibrate");
}

}  // namespace
