// Banner and interstitial ads on the local back ends: failed loads and their message, local
// test ads and their placeholders, and events that arrive only when the frame loop pumps.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "host/platform/Ads.h"

using namespace host;
using platform_test::described;
using platform_test::install;
using platform_test::platformLines;

namespace {

// Every event an ad delivers, as "tag:event[:message]".
struct Events {
    // One list shared by every ad attached to it, in order of delivery, so a test can check the
    // order across ads and not just within one.
    std::vector<std::string> seen;
    // The handlers keep a pointer to this Events and their own copy of the tag, so the Events must
    // stay where it is for as long as an attached ad can deliver. Attaching sets all five
    // handlers; a test that wants its own assigns it afterwards.
    void attach(AdView& ad, const std::string& tag) {
        ad.onAdLoaded = [this, tag] { seen.push_back(tag + ":loaded"); };
        ad.onAdFailedToLoad = [this, tag](const std::string& m) {
            seen.push_back(tag + ":failedToLoad:" + m);
        };
        ad.onAdOpening = [this, tag] { seen.push_back(tag + ":opening"); };
        ad.onAdClosed = [this, tag] { seen.push_back(tag + ":closed"); };
        ad.onAdLeavingApplication = [this, tag] { seen.push_back(tag + ":leavingApplication"); };
    }
    // Hands over the list and leaves it empty, so each check covers only what arrived since the
    // last take.
    std::vector<std::string> take() { return std::exchange(seen, {}); }
};

using Strings = std::vector<std::string>;
// The part after the tag: "banner" + kFail is the full entry for a failed banner load.
const std::string kFail = std::string(":failedToLoad:") + LocalPlatform::kNoAdNetwork;

// Ads behave the same on both local back ends.
struct BackEnd {
    const char* name;
    std::function<LocalPlatform&()> install;
    // GoogleTest finds this by argument-dependent lookup and prints the name for the parameter
    // instead of its raw bytes.
    friend void PrintTo(const BackEnd& b, std::ostream* os) { *os << b.name; }
};

class AdsOnEveryBackEnd : public platform_test::PlatformFixture,
                          public ::testing::WithParamInterface<BackEnd> {
  protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        // Installed after the base SetUp and anew for each test, so queued events and recorded
        // calls don't carry over.
        services = &GetParam().install();
    }
    LocalPlatform* services = nullptr;
    // A fixture member outlives the ads, which are locals of the test body, so the pointer their
    // handlers hold stays valid.
    Events events;
};

INSTANTIATE_TEST_SUITE_P(
    Local, AdsOnEveryBackEnd,
    ::testing::Values(BackEnd{"headless",
                              []() -> LocalPlatform& { return install<HeadlessPlatform>(); }},
                      BackEnd{"desktop",
                              []() -> LocalPlatform& {
                                  return install<DesktopPlatform>(
                                      platform_test::RecordingLauncher{}.launcher());
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(AdsOnEveryBackEnd, LoadsFailWithTheirMessageWhenTheFrameLoopPumps) {
    BannerView banner("banner-unit", AdSize::Banner, AdPosition::TopLeft);
    InterstitialAd interstitial("interstitial-unit");
    events.attach(banner, "banner");
    events.attach(interstitial, "interstitial");
    banner.loadAd(AdRequest{});
    interstitial.loadAd(AdRequest{});

    EXPECT_TRUE(events.seen.empty()) << "no event from inside loadAd";
    platform().pumpEvents();
    // With test ads left off, both loads fail, and one pump delivers the results in the order the
    // loads were asked for.
    EXPECT_EQ(events.take(), (Strings{"banner" + kFail, "interstitial" + kFail}));

    EXPECT_FALSE(interstitial.isLoaded());
    // Showing an ad that has not loaded does nothing and queues no event, which the second pump
    // below confirms.
    interstitial.show();
    EXPECT_FALSE(platform().interstitialShowing());
    EXPECT_TRUE(platform().visibleBanners().empty());
    platform().pumpEvents();
    EXPECT_TRUE(events.seen.empty()) << "a failed load is not retried and shows nothing";
}

TEST_P(AdsOnEveryBackEnd, TestInterstitialLoadsAtThePumpAndIsUsedUpByShowing) {
    // Switched on before the load, so that the load succeeds at the pump instead of failing.
    services->setTestAds(true);
    InterstitialAd interstitial("interstitial-unit");
    events.attach(interstitial, "i");
    interstitial.loadAd(AdRequest{});
    EXPECT_FALSE(interstitial.isLoaded()) << "loaded only once the frame loop has pumped";

    platform().pumpEvents();
    EXPECT_EQ(events.take(), Strings{"i:loaded"});
    EXPECT_TRUE(interstitial.isLoaded());

    interstitial.show();
    EXPECT_TRUE(platform().interstitialShowing());
    // State and events move at different times: show() uses up the loaded ad at once, while
    // "opening" waits for the next pump.
    EXPECT_FALSE(interstitial.isLoaded()) << "an interstitial is shown once";
    EXPECT_TRUE(events.seen.empty());
    platform().pumpEvents();
    EXPECT_EQ(events.take(), Strings{"i:opening"});

    // A second show (the next dialog) while nothing has loaded puts nothing up.
    platform().closeInterstitial();
    EXPECT_FALSE(platform().interstitialShowing());
    interstitial.show();
    EXPECT_FALSE(platform().interstitialShowing());
    platform().pumpEvents();
    // Only the close is reported. Had the second show() put anything up, an "opening" would follow
    // it here.
    EXPECT_EQ(events.take(), Strings{"i:closed"});
}

TEST_P(AdsOnEveryBackEnd, TestBannerPlaceholderFollowsShowHideAndDestroy) {
    services->setTestAds(true);
    BannerView banner("banner-unit", AdSize::Banner, AdPosition::TopLeft);
    banner.loadAd(AdRequest{});
    EXPECT_TRUE(platform().visibleBanners().empty()) << "nothing to draw before it loads";
    platform().pumpEvents();

    auto shown = platform().visibleBanners();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].adUnitId, "banner-unit");
    EXPECT_EQ(shown[0].size, AdSize::Banner);
    EXPECT_EQ(shown[0].position, AdPosition::TopLeft);
    // The handle ties the placeholder to the ad object that owns it, as the unit id alone could be
    // shared by several ads.
    EXPECT_EQ(shown[0].handle, banner.handle());

    banner.hide();
    EXPECT_TRUE(platform().visibleBanners().empty());
    // Hiding keeps the banner loaded: show() brings it back with no further loadAd or pump.
    banner.show();
    EXPECT_EQ(platform().visibleBanners().size(), 1u);
    banner.destroy();
    EXPECT_TRUE(platform().visibleBanners().empty());
}

TEST_P(AdsOnEveryBackEnd, TappingATestAdDeliversItsEventsInOrder) {
    services->setTestAds(true);
    BannerView banner("b", AdSize::Banner, AdPosition::TopLeft);
    InterstitialAd interstitial("i");
    events.attach(banner, "b");
    events.attach(interstitial, "i");
    banner.loadAd(AdRequest{});
    interstitial.loadAd(AdRequest{});
    platform().pumpEvents();
    interstitial.show();
    platform().pumpEvents();
    // Drops the two "loaded" events and the interstitial's "opening", leaving only what the taps
    // cause.
    events.take();

    platform().clickAd(AdKind::Banner);
    platform().clickAd(AdKind::Interstitial);
    // The tap takes the interstitial down at once, before its events are pumped.
    EXPECT_FALSE(platform().interstitialShowing());
    platform().pumpEvents();
    // The banner opens on the tap, so it reports all three events. The interstitial already
    // reported "opening" when it was shown, so its tap adds only the last two.
    EXPECT_EQ(events.take(), (Strings{"b:opening", "b:leavingApplication", "b:closed",
                                      "i:leavingApplication", "i:closed"}));
}

TEST_P(AdsOnEveryBackEnd, EventsQueuedByAHandlerWaitForTheNextPump) {
    InterstitialAd interstitial("i");
    events.attach(interstitial, "i");
    int failures = 0;
    // Replaces the handler set by attach, so failures are counted here and not listed in events.
    interstitial.onAdFailedToLoad = [&](const std::string&) {
        ++failures;
        interstitial.loadAd(AdRequest{});  // a handler that retries at once
    };
    interstitial.loadAd(AdRequest{});
    platform().pumpEvents();
    // If the pump also delivered events queued while it ran, this retrying handler would keep it
    // going for ever. One failure per pump shows that the retry is held over.
    EXPECT_EQ(failures, 1);
    platform().pumpEvents();
    EXPECT_EQ(failures, 2);
}

TEST_P(AdsOnEveryBackEnd, DestroyedAdsGetNoMoreEvents) {
    // Destroyed before the pump: its queued result is dropped.
    auto banner = std::make_unique<BannerView>("b", AdSize::Banner, AdPosition::TopLeft);
    events.attach(*banner, "b");
    banner->loadAd(AdRequest{});
    banner->destroy();

    // Deleted by its own handler: its second result is dropped, the other ad's still arrives.
    auto first = std::make_unique<InterstitialAd>("first");
    InterstitialAd second("second");
    events.attach(second, "second");
    // The entry is recorded before the reset, because the reset destroys the ad this handler
    // belongs to; nothing may come after it.
    first->onAdFailedToLoad = [&](const std::string&) {
        events.seen.push_back("first:failedToLoad");
        first.reset();
    };
    first->loadAd(AdRequest{});
    // Puts a second result in the queue behind the first, so one is still waiting when the handler
    // deletes the ad.
    first->loadAd(AdRequest{});
    second.loadAd(AdRequest{});

    platform().pumpEvents();
    // The destroyed banner adds nothing, "first" appears once, and the deletion in mid-pump
    // doesn't cost "second" its event.
    EXPECT_EQ(events.take(), (Strings{"first:failedToLoad", "second" + kFail}));
    EXPECT_EQ(first, nullptr);

    banner->loadAd(AdRequest{});  // a call on a destroyed ad is ignored with a line
    platform().pumpEvents();
    EXPECT_TRUE(events.seen.empty());
    EXPECT_EQ(platformLines().back(), "banner.load \"b\" ignored: the ad was destroyed");
}

TEST_P(AdsOnEveryBackEnd, HandlesOfReplacedServicesGoQuiet) {
    auto banner = std::make_unique<BannerView>("b", AdSize::Banner, AdPosition::TopLeft);
    events.attach(*banner, "b");
    banner->loadAd(AdRequest{});

    // Replaces the services while the banner's first result is still queued; that result must not
    // surface when the new back end is pumped.
    auto& fresh = install<HeadlessPlatform>();
    // With test ads on, a stale load that reached the new back end would succeed and show up as a
    // "loaded" event.
    fresh.setTestAds(true);
    banner->loadAd(AdRequest{});
    platform().pumpEvents();
    EXPECT_TRUE(events.seen.empty());
    EXPECT_TRUE(fresh.calls().empty());
    EXPECT_EQ(platformLines().back(),
              "banner.load \"b\" ignored: the ad belongs to replaced platform services");
    banner.reset();  // releasing it must not touch the new back end
    EXPECT_TRUE(fresh.calls().empty());
}

// The main menu's sequence, run twice, as the headless runner records and logs it.
class HeadlessAds : public platform_test::PlatformFixture {};

TEST_F(HeadlessAds, RecordsAndLogsEveryAdCallInOrder) {
    auto& headless = install<HeadlessPlatform>();
    std::unique_ptr<BannerView> banner;
    std::unique_ptr<InterstitialAd> interstitial;
    auto mainMenuStart = [&] {
        platform().initializeAds("app~1");
        // Destroyed explicitly because the assignment below builds the new banner before it
        // deletes the old one. This way the destroy is recorded ahead of the create, and deleting
        // the old object adds no second destroy line.
        if (banner) banner->destroy();
        banner = std::make_unique<BannerView>("pub/111", AdSize::Banner, AdPosition::TopLeft);
        banner->loadAd(AdRequest{});
        if (interstitial) interstitial->destroy();
        interstitial = std::make_unique<InterstitialAd>("pub/222");
        interstitial->loadAd(AdRequest{});
    };
    mainMenuStart();
    mainMenuStart();
    // A query is recorded like any other call, so it ends the expected list even though its result
    // is unused and nothing was pumped.
    interstitial->isLoaded();

    // Banners and interstitials draw handles from one counter, and destroyed ones are not reused:
    // the first round takes #1 and #2, the second #3 and #4.
    Strings expected = {
        "ads.initialize \"app~1\"",
        "banner.create #1 \"pub/111\"(\"banner\", \"top-left\")",
        "banner.load #1 \"pub/111\"",
        "interstitial.create #2 \"pub/222\"",
        "interstitial.load #2 \"pub/222\"",
        "ads.initialize \"app~1\"",
        "banner.destroy #1 \"pub/111\"",
        "banner.create #3 \"pub/111\"(\"banner\", \"top-left\")",
        "banner.load #3 \"pub/111\"",
        "interstitial.destroy #2 \"pub/222\"",
        "interstitial.create #4 \"pub/222\"",
        "interstitial.load #4 \"pub/222\"",
        "interstitial.isLoaded #4 \"pub/222\"",
    };
    EXPECT_EQ(described(headless.calls()), expected);
    EXPECT_EQ(platformLines(), expected);
    ASSERT_FALSE(headless.calls().empty());
    // The recorded call also keeps its parts separately: the unit id is the name, and args holds
    // only the size and position.
    EXPECT_EQ(headless.calls()[1].kind, "banner.create");
    EXPECT_EQ(headless.calls()[1].name, "pub/111");
    EXPECT_EQ(headless.calls()[1].args, (Strings{"banner", "top-left"}));
}

}  // namespace
