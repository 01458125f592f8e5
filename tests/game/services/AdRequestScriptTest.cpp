// The ad glue: banner and interstitial requests with their calls in order, replacement of the
// previous ad, showing only a loaded interstitial, and the handlers' log lines.
#include "ServicesFixture.h"
#include "host/core/Scene.h"
#include "services/AdRequestScript.h"

namespace services_test {
namespace {

using host::PlatformCall;
using AdsTest = ServicesTest;

// These two must equal AD_MOB_ID and AD_MOB_INTERSTITIAL_ID in good.json, which the fixture loads
// before each test. Each recorded ad call carries its unit as the name.
const std::string kBanner = "pub-1111111111111111/2222222222";
const std::string kInterstitial = "pub-1111111111111111/3333333333";

// The second request destroys handle 1 before it creates handle 2, so there are never two live
// banners. Reversing those steps would change the recorded order and fail the comparison.
TEST_F(AdsTest, EachBannerRequestDestroysTheOldOneAndLoadsANewTopLeftBanner) {
    AdRequestScript::RequestBanner();
    AdRequestScript::RequestBanner();
    const std::vector<PlatformCall> expected = {
        {.kind = "banner.create", .handle = 1, .name = kBanner, .args = {"banner", "top-left"}},
        {.kind = "banner.load", .handle = 1, .name = kBanner},
        {.kind = "banner.destroy", .handle = 1, .name = kBanner},
        {.kind = "banner.create", .handle = 2, .name = kBanner, .args = {"banner", "top-left"}},
        {.kind = "banner.load", .handle = 2, .name = kBanner},
    };
    EXPECT_EQ(calls(), expected);
    host::platform().pumpEvents();  // the old banner's answer is gone with it
    // Two loads were made but one failure line is expected: handle 1 was destroyed before the
    // events were pumped, so only handle 2 still gets an answer.
    EXPECT_EQ(gameLines(),
              std::vector<std::string>{"HandleFailedToReceiveAd event received with message: " +
                                       std::string(host::LocalPlatform::kNoAdNetwork)});
}

// The order is the same as for banners, but create takes no arguments, since an interstitial has
// neither a size nor a corner to sit in.
TEST_F(AdsTest, EachInterstitialRequestDestroysTheOldOneAndLoadsANewOne) {
    AdRequestScript::RequestInterstitial();
    AdRequestScript::RequestInterstitial();
    const std::vector<PlatformCall> expected = {
        {.kind = "interstitial.create", .handle = 1, .name = kInterstitial},
        {.kind = "interstitial.load", .handle = 1, .name = kInterstitial},
        {.kind = "interstitial.destroy", .handle = 1, .name = kInterstitial},
        {.kind = "interstitial.create", .handle = 2, .name = kInterstitial},
        {.kind = "interstitial.load", .handle = 2, .name = kInterstitial},
    };
    EXPECT_EQ(calls(), expected);
}

TEST_F(AdsTest, ShowBeforeAnyRequestOnlyLogsNotReady) {
    AdRequestScript::ShowInterstitial();
    // With no interstitial object there is nothing to ask, so even the isLoaded call is absent.
    // After a failed load the object exists and is asked.
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(gameLines(), std::vector<std::string>{"Interstitial is not ready yet"});
}

TEST_F(AdsTest, NoNetworkBothFailAndShowingLogsNotReady) {
    AdRequestScript::RequestBanner();
    AdRequestScript::RequestInterstitial();
    // The answers to both requests arrive here, in the order of the requests. Until events are
    // pumped no handler has run.
    host::platform().pumpEvents();
    AdRequestScript::ShowInterstitial();
    const std::string message = host::LocalPlatform::kNoAdNetwork;
    EXPECT_EQ(gameLines(),
              (std::vector<std::string>{
                  "HandleFailedToReceiveAd event received with message: " + message,
                  "HandleInterstitialFailedToLoad event received with message: " + message,
                  "Interstitial is not ready yet"}));
    EXPECT_FALSE(host::platform().interstitialShowing());
    EXPECT_EQ(calls().back().kind, "interstitial.isLoaded");  // asked, not shown
}

TEST_F(AdsTest, LoadedInterstitialIsShownAndEveryHandlerWritesItsLine) {
    // With test ads on, the local platform answers the loads with success instead of the
    // no-network failure.
    local().setTestAds(true);
    AdRequestScript::RequestBanner();
    AdRequestScript::RequestInterstitial();
    host::platform().pumpEvents();
    AdRequestScript::ShowInterstitial();
    EXPECT_TRUE(host::platform().interstitialShowing());
    // The handle is 2 because banners and interstitials draw from one sequence, and the banner
    // requested first took 1.
    EXPECT_EQ(calls().back(),
              (PlatformCall{.kind = "interstitial.show", .handle = 2, .name = kInterstitial}));
    // This delivers the opened event before the close below, so each handler's line can be matched
    // to its cause.
    host::platform().pumpEvents();
    host::platform().closeInterstitial();
    // One banner click produces three lines: opened, left application and closed. They follow the
    // interstitial's closed line because closeInterstitial was called first.
    host::platform().clickAd(host::AdKind::Banner);
    host::platform().pumpEvents();
    // A fresh one, shown and tapped.
    AdRequestScript::RequestInterstitial();
    // ShowInterstitial shows only what has already loaded, so the load's answer must be delivered
    // before it is called.
    host::platform().pumpEvents();
    AdRequestScript::ShowInterstitial();
    host::platform().pumpEvents();
    // The interstitial is already open, so a tap adds only the left application and closed lines,
    // without a second opened line.
    host::platform().clickAd(host::AdKind::Interstitial);
    host::platform().pumpEvents();
    EXPECT_EQ(gameLines(), (std::vector<std::string>{
                               "HandleAdLoaded event received",
                               "HandleInterstitialLoaded event received",
                               "HandleInterstitialOpened event received",
                               "HandleInterstitialClosed event received",
                               "HandleAdOpened event received",
                               "HandleAdLeftApplication event received",
                               "HandleAdClosed event received",
                               "HandleInterstitialLoaded event received",
                               "HandleInterstitialOpened event received",
                               "HandleInterstitialLeftApplication event received",
                               "HandleInterstitialClosed event received",
                           }));
    // A shown interstitial is used up: asking again shows nothing until the next request.
    AdRequestScript::ShowInterstitial();
    EXPECT_EQ(gameLines().back(), "Interstitial is not ready yet");
}

// The doubled r is part of the bound name. Scene data calls the method by this text, so correcting
// the spelling in one place would break the binding.
TEST_F(AdsTest, DestroyBannerrIsBoundForSceneDataAndHarmlessWithoutABanner) {
    host::Scene scene("menu", 0);
    host::Object& glue = scene.createObject("ads");
    glue.addComponent<AdRequestScript>();
    // The result 1 means that the component took the message, not that a banner was destroyed; the
    // empty call list shows that nothing was.
    EXPECT_EQ(glue.sendMessage("destroyBannerr"), 1);
    EXPECT_TRUE(calls().empty());

    EXPECT_EQ(glue.sendMessage("RequestBanner"), 1);
    EXPECT_EQ(glue.sendMessage("destroyBannerr"), 1);
    EXPECT_EQ(calls().back(),
              (PlatformCall{.kind = "banner.destroy", .handle = 1, .name = kBanner}));
    // The static bannerView still points at the destroyed banner, so having a view is not proof of
    // a live one. Code that uses it has to look at destroyed as well.
    EXPECT_TRUE(AdRequestScript::bannerView->destroyed());
    // Destroying twice, or requesting again, goes to the plugin only for live banners.
    AdRequestScript::destroyBannerr();
    AdRequestScript::RequestBanner();
    // Neither the second destroyBannerr nor the request after it sends another destroy, so the
    // count is 2 + 1 + 0 + 2 = 5.
    EXPECT_EQ(calls().size(), 5u);  // create, load, destroy, create, load
}

}  // namespace
}  // namespace services_test
