// The process's platform services: the default back end, swapping and resetting it,
// vibration and the quit request, the platform identity, and what each back end logs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "host/input/Input.h"
#include "host/platform/Ads.h"

using namespace host;
using platform_test::described;
using platform_test::install;
using platform_test::platformLines;

namespace {

using Strings = std::vector<std::string>;

// The fixture resets the process before and after each test, so a back end installed by one test
// never reaches the next.
class Services : public platform_test::PlatformFixture {};

TEST_F(Services, AFreshProcessHasFreshHeadlessServices) {
    EXPECT_STREQ(platform().backendName(), "headless");
    // A different back end with a pending quit request gives the reset something to undo. The
    // temporary RecordingLauncher may go at once, because the function it returns shares ownership
    // of the list of started commands.
    install<DesktopPlatform>(platform_test::RecordingLauncher{}.launcher());
    platform().requestQuit();
    std::uint64_t before = platform().serial();

    resetProcessState();
    EXPECT_STREQ(platform().backendName(), "headless");
    EXPECT_NE(platform().serial(), before);
    EXPECT_FALSE(platform().quitRequested());
    // The cast to a reference throws when the current back end is not a LocalPlatform, so a wrong
    // type fails the test here.
    EXPECT_TRUE(dynamic_cast<LocalPlatform&>(platform()).calls().empty());

    // Null means the default back end, not none: platform() must still answer afterwards.
    setPlatformServices(nullptr);
    EXPECT_STREQ(platform().backendName(), "headless");
}

TEST_F(Services, VibrationAndQuitAreRecordedAndLogged) {
    auto& headless = install<HeadlessPlatform>();
    EXPECT_FALSE(platform().quitRequested());
    platform().vibrate();
    platform().requestQuit();
    EXPECT_TRUE(platform().quitRequested());
    EXPECT_EQ(described(headless.calls()), (Strings{"vibrate", "quit"}));
    EXPECT_EQ(platformLines(), (Strings{"vibrate", "quit"}));
}

TEST_F(Services, IdentityIsTheInputSnapshotsPlatform) {
    EXPECT_FALSE(platform().isAndroid());
    platform().setRunningPlatform(Platform::Android);
    EXPECT_EQ(input().platform(), Platform::Android);
    EXPECT_TRUE(platform().isAndroid());
    // The identity is set through the services and read through the input above, and here the
    // other way round, so two separate copies could not pass.
    input().setPlatform(Platform::Editor);
    EXPECT_EQ(platform().runningPlatform(), Platform::Editor);
    install<HeadlessPlatform>();
    EXPECT_EQ(platform().runningPlatform(), Platform::Editor) << "swapping keeps the identity";
}

// The desktop log carries the calls a developer looks for, not every ad query.
TEST_F(Services, DesktopLogsJavaUrlAndDeviceCallsOnly) {
    auto& desktop = install<DesktopPlatform>(platform_test::RecordingLauncher{}.launcher());
    platform().initializeAds("app~1");
    InterstitialAd ad("pub/222");
    ad.loadAd(AdRequest{});
    ad.isLoaded();
    platform().vibrate();
    platform().openUrl("https://example.com");
    JavaClass("com.corvane.exitdialog.MainActivity");
    platform().requestQuit();

    // One call for each of the eight statements above, the ad's constructor included. The log
    // expected below has only the last four, as the four ad calls are left out of it.
    EXPECT_EQ(desktop.calls().size(), 8u) << "everything is recorded";
    EXPECT_EQ(platformLines(),
              (Strings{"vibrate", "url.open \"https://example.com\"",
                       "java.class \"com.corvane.exitdialog.MainActivity\"", "quit"}));
}

TEST_F(Services, LogLinesStayOneLine) {
    install<HeadlessPlatform>();
    platform().openUrl("https://example.com/\n\"x\"");
    // The newline becomes \x0a and each quote gets a backslash, so an address cannot start a log
    // line of its own. The call's line is at the front because a refusal is logged after it.
    EXPECT_EQ(platformLines().front(), "url.open \"https://example.com/\\x0a\\\"x\\\"\"");
}

}  // namespace
