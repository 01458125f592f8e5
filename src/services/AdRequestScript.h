// The ad glue: one banner and one interstitial for the whole process, replaced on request;
// their event handlers only write developer log lines.
#pragma once

#include <memory>
#include <string>

#include "host/core/Behaviour.h"
#include "host/core/Registry.h"
#include "host/platform/Ads.h"

class AdRequestScript : public host::Behaviour {
  public:
    static inline std::unique_ptr<host::BannerView> bannerView;
    static inline std::unique_ptr<host::InterstitialAd> interstitial;

    static void RequestBanner();
    static void RequestInterstitial();
    // Shows the interstitial if it has loaded; otherwise only logs that it is not ready.
    static void ShowInterstitial();
    static void destroyBannerr();

    static void HandleAdLoaded();
    static void HandleAdFailedToLoad(const std::string& message);
    static void HandleAdOpened();
    static void HandleAdClosed();
    static void HandleAdLeftApplication();
    static void HandleInterstitialLoaded();
    static void HandleInterstitialFailedToLoad(const std::string& message);
    static void HandleInterstitialOpened();
    static void HandleInterstitialClosed();
    static void HandleInterstitialLeftApplication();

    static void bind(host::Binder<AdRequestScript>& b);

  private:
    // Scene data binds the operations through these.
    void callRequestBanner() { RequestBanner(); }
    void callRequestInterstitial() { RequestInterstitial(); }
    void callShowInterstitial() { ShowInterstitial(); }
    void callDestroyBannerr() { destroyBannerr(); }
};
