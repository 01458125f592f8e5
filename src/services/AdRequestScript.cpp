// The banner and the interstitial: each request throws the previous ad away and loads a new one.
// A failed load is not retried; the next scene that wants an ad asks again.
#include "services/AdRequestScript.h"

#include "host/core/Log.h"
#include "services/AdNetworkID_Android.h"
#include "services/ServiceSettings.h"

// Keeps the current banner and interstitial in static pointers shared by every instance of the
// component. A request loads the settings, destroys the previous ad, builds its replacement,
// attaches the handlers and only then starts the load. An interstitial has to be requested well
// before ShowInterstitial(), which does not wait for a load. The handlers change no state, so an
// ad that failed to load stays in its pointer until the next request.
HOST_REGISTER_COMPONENT(AdRequestScript, "AdRequestScript");
// Resetting the pointers frees the ad objects themselves; destroyBannerr() alone leaves the
// destroyed banner held.
HOST_PROCESS_STATE(AdRequestScript::bannerView.reset(); AdRequestScript::interstitial.reset());

void AdRequestScript::bind(host::Binder<AdRequestScript>& b) {
    b.method("RequestBanner", &AdRequestScript::callRequestBanner)
        .method("RequestInterstitial", &AdRequestScript::callRequestInterstitial)
        .method("ShowInterstitial", &AdRequestScript::callShowInterstitial)
        .method("destroyBannerr", &AdRequestScript::callDestroyBannerr);
}

void AdRequestScript::RequestBanner() {
    ServiceSettings::ensureLoaded();
    // The old banner must be destroyed before the assignment below, which drops the last pointer
    // to it.
    destroyBannerr();
    bannerView = std::make_unique<host::BannerView>(
        AdNetworkID_Android::AD_MOB_ID, host::AdSize::Banner, host::AdPosition::TopLeft);
    // The handlers are attached before loadAd() so that no event of this load can arrive without
    // one. They are static functions and hold no pointer to a component that might be gone by
    // then.
    bannerView->onAdLoaded = HandleAdLoaded;
    bannerView->onAdFailedToLoad = HandleAdFailedToLoad;
    bannerView->onAdOpening = HandleAdOpened;
    bannerView->onAdClosed = HandleAdClosed;
    bannerView->onAdLeavingApplication = HandleAdLeftApplication;
    bannerView->loadAd(host::AdRequest{});
}

void AdRequestScript::RequestInterstitial() {
    ServiceSettings::ensureLoaded();
    // The pointer may be null before the first request, or hold an ad that was already destroyed;
    // neither may reach destroy().
    if (interstitial && !interstitial->destroyed()) interstitial->destroy();
    interstitial =
        std::make_unique<host::InterstitialAd>(AdNetworkID_Android::AD_MOB_INTERSTITIAL_ID);
    interstitial->onAdLoaded = HandleInterstitialLoaded;
    interstitial->onAdFailedToLoad = HandleInterstitialFailedToLoad;
    interstitial->onAdOpening = HandleInterstitialOpened;
    interstitial->onAdClosed = HandleInterstitialClosed;
    interstitial->onAdLeavingApplication = HandleInterstitialLeftApplication;
    interstitial->loadAd(host::AdRequest{});
}

void AdRequestScript::ShowInterstitial() {
    // The null test covers a call made before any request. Neither branch asks for another ad, so
    // the caller has to call RequestInterstitial() for the next one.
    if (interstitial && interstitial->isLoaded())
        interstitial->show();
    else
        host::debugLog("Interstitial is not ready yet");
}

void AdRequestScript::destroyBannerr() {
    // The pointer is kept after destroy(), so the destroyed() test is what makes a second call do
    // nothing.
    if (bannerView && !bannerView->destroyed()) bannerView->destroy();
}

void AdRequestScript::HandleAdLoaded() {
    host::debugLog("HandleAdLoaded event received");
}

void AdRequestScript::HandleAdFailedToLoad(const std::string& message) {
    host::debugLog("HandleFailedToReceiveAd event received with message: " + message);
}

void AdRequestScript::HandleAdOpened() {
    host::debugLog("HandleAdOpened event received");
}

void AdRequestScript::HandleAdClosed() {
    host::debugLog("HandleAdClosed event received");
}

void AdRequestScript::HandleAdLeftApplication() {
    host::debugLog("HandleAdLeftApplication event received");
}

void AdRequestScript::HandleInterstitialLoaded() {
    host::debugLog("HandleInterstitialLoaded event received");
}

void AdRequestScript::HandleInterstitialFailedToLoad(const std::string& message) {
    host::debugLog("HandleInterstitialFailedToLoad event received with message: " + message);
}

void AdRequestScript::HandleInterstitialOpened() {
    host::debugLog("HandleInterstitialOpened event received");
}

void AdRequestScript::HandleInterstitialClosed() {
    host::debugLog("HandleInterstitialClosed event received");
}

void AdRequestScript::HandleInterstitialLeftApplication() {
    host::debugLog("HandleInterstitialLeftApplication event received");
}
