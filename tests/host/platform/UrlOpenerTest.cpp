// The URL opener: which addresses are handed on, the exact argument vector the desktop
// starts, and that the start goes through no shell.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "PlatformTestSupport.h"
#include "host/platform/UrlOpener.h"

using namespace host;
using platform_test::install;
using platform_test::platformLines;
using platform_test::RecordingLauncher;

namespace {

using Strings = std::vector<std::string>;

class UrlOpener : public platform_test::PlatformFixture {};

// Each row is used twice, by the bare check and by the desktop back end, so a new address added to
// the table is tested in both.
struct UrlCase {
    const char* url;
    bool openable;
};

const UrlCase kUrls[] = {
    {"https://play.example.com/store/apps/details?id=com.example.haulage&hl=en", true},
    {"http://example.com", true},
    {"HTTPS://Example.com/Path", true},
    {"https://example.com/a?b=1&c=$(touch%20x);reboot", true},  // harmless as one argument
    {"mailto:feedback@example.com", true},
    {"mailto:feedback@example.com?subject=Haulage%20feedback", true},
    {"", false},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"intent://scan/#Intent;scheme=x;end", false},
    {"ftp://example.com/file", false},
    {"market://details?id=com.example.haulage", false},
    {"https:", false},
    {"https://", false},
    {"https:///path", false},
    {"http:/example.com", false},
    {"//example.com", false},
    {"example.com", false},
    {"mailto:", false},
    {"-https://example.com", false},
    {"https://exa mple.com", false},
    {"https://example.com/\nrm", false},
    {"https://example.com/\x7f", false},
    {"1http://example.com", false},
};

TEST_F(UrlOpener, OnlyHttpHttpsAndMailtoAddressesAreOpenable) {
    for (const auto& c : kUrls) EXPECT_EQ(isOpenableUrl(c.url), c.openable) << '"' << c.url << '"';
}

TEST_F(UrlOpener, DesktopStartsTheOpenerWithTheAddressAsOneArgument) {
    RecordingLauncher opener;
    auto& desktop = install<DesktopPlatform>(opener.launcher());
    for (const auto& c : kUrls) {
        // The launcher holds the same list through its shared pointer, so clearing it here also
        // clears what the launcher appends to. Without this, a refused address would seem to have
        // started the command of the row before.
        opener.started->clear();
        EXPECT_EQ(platform().openUrl(c.url), c.openable) << c.url;
        if (c.openable) {
            // Exactly one command of two elements: the row with "$(touch%20x);reboot" must arrive
            // unchanged as the second one.
            EXPECT_EQ(*opener.started, (std::vector<Strings>{{"xdg-open", c.url}})) << c.url;
        } else {
            EXPECT_TRUE(opener.started->empty()) << c.url;
            // The call itself is logged first and the refusal after it, hence the last line.
            EXPECT_TRUE(platformLines().back().starts_with("url.open refused ")) << c.url;
        }
    }
    // The table has 24 rows, 6 openable and 18 refused, and the record must hold all 24.
    EXPECT_EQ(desktop.calls().size(), std::size(kUrls)) << "refused addresses are recorded too";
}

TEST_F(UrlOpener, DesktopReportsAnOpenerThatCouldNotStart) {
    RecordingLauncher opener;
    // Set this before launcher() is called: the returned function copies the flag, while the list
    // of commands is shared.
    opener.succeeds = false;
    install<DesktopPlatform>(opener.launcher());
    EXPECT_FALSE(platform().openUrl("https://example.com"));
    // The opener was asked once; a failed start is not tried again.
    EXPECT_EQ(opener.started->size(), 1u);
    EXPECT_EQ(platformLines().back(), "url.open: could not start xdg-open");
}

TEST_F(UrlOpener, HeadlessRecordsAndChecksButOpensNothing) {
    auto& headless = install<HeadlessPlatform>();
    // The result is the same verdict the desktop gives, so code that depends on it can be tested
    // without a browser.
    EXPECT_TRUE(platform().openUrl("https://example.com/dev"));
    EXPECT_FALSE(platform().openUrl("file:///etc/passwd"));
    ASSERT_EQ(headless.calls().size(), 2u);
    EXPECT_EQ(headless.calls()[0].kind, "url.open");
    EXPECT_EQ(headless.calls()[0].name, "https://example.com/dev");
    // Two calls give three lines: each call has its own, and the refused one adds the reason.
    EXPECT_EQ(platformLines(),
              (Strings{"url.open \"https://example.com/dev\"", "url.open \"file:///etc/passwd\"",
                       "url.open refused \"file:///etc/passwd\": only http, "
                       "https and mailto addresses are opened"}));
}

TEST_F(UrlOpener, OpenerCommandIsTheDesktopOpenerAndTheAddress) {
    EXPECT_EQ(urlOpenerCommand("mailto:a@b.c"), (Strings{"xdg-open", "mailto:a@b.c"}));
}

// A file name that a shell would split and run; started directly it is one argument.
TEST_F(UrlOpener, SpawnPassesArgumentsWithoutAShell) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder. The
    // folder is removed first in case an earlier run with the same id left one behind.
    fs::path dir = fs::temp_directory_path() / ("haulage-spawn-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string name = "a;b $(echo c) && d";
    // True means only that the program was started, not that it has finished, so the file may not
    // exist yet. The loop below looks for it up to 500 times, 10 ms apart, about five seconds in
    // all.
    ASSERT_TRUE(spawnDetached({"touch", (dir / name).string()}));

    // The program runs detached: wait for it to finish its one step.
    for (int i = 0; i < 500 && !fs::exists(dir / name); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(fs::exists(dir / name));
    // A shell would end the command at the semicolon and create a file named "a".
    EXPECT_FALSE(fs::exists(dir / "a"));
    // One entry in the folder also rules out any other name made from pieces of the argument.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

TEST_F(UrlOpener, SpawnFailsForAMissingProgramOrAnEmptyCommand) {
    // A program that is missing, by full path or by a search of PATH, must be reported to the
    // caller through the result. So must a command with no elements and one whose program name is
    // empty. The last line shows that the same call succeeds for a program that exists.
    EXPECT_FALSE(spawnDetached({"/nonexistent/haulage-no-such-program", "x"}));
    EXPECT_FALSE(spawnDetached({"haulage-no-such-program-on-path"}));
    EXPECT_FALSE(spawnDetached({}));
    EXPECT_FALSE(spawnDetached({""}));
    EXPECT_TRUE(spawnDetached({"true"}));
}

}  // namespace
