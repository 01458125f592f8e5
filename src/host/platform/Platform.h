// The services the game reaches outside itself: the ads plugin, the Android Java bridge, the
// URL opener, vibration, the quit request and the platform identity. One interface with a
// desktop and a headless back end; host::platform() is the one the process uses.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/input/Input.h"
#include "host/platform/Ads.h"
#include "host/platform/JavaBridge.h"

namespace host {

// A local test ad on screen, for a window back end to draw.
struct AdPlaceholder {
    AdKind kind = AdKind::Banner;
    std::uint64_t handle = 0;
    std::string adUnitId;
    AdSize size = AdSize::Banner;
    AdPosition position = AdPosition::Top;
};

class PlatformServices {
  public:
    PlatformServices();
    virtual ~PlatformServices() = default;
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    virtual const char* backendName() const = 0;  // "desktop", "headless"
    // Unique in the process; handles check it so that they go quiet once their back end is
    // replaced.
    std::uint64_t serial() const { return serial_; }

    // ---- ads plugin (banners and interstitials are made as BannerView / InterstitialAd) ----
    virtual void initializeAds(std::string_view appId) = 0;

    // ---- URL opener: false when refused or the opener could not be started ----------------
    virtual bool openUrl(std::string_view url) = 0;

    // ---- device and application ---------------------------------------------------------
    virtual void vibrate() = 0;
    virtual void requestQuit() = 0;
    virtual bool quitRequested() const = 0;  // read by the frame loop
    // The platform the game believes it runs on; kept in the input snapshot.
    Platform runningPlatform() const { return input().platform(); }
    void setRunningPlatform(Platform p) { input().setPlatform(p); }
    bool isAndroid() const { return runningPlatform() == Platform::Android; }

    // ---- frame loop: delivers the ad events queued since the last pump ---------------------
    virtual void pumpEvents() = 0;

    // ---- ads on screen, for the window that draws them and for tests -----------------------
    virtual bool interstitialShowing() const = 0;
    virtual std::vector<AdPlaceholder> visibleBanners() const = 0;
    // The player dismissed the interstitial (closed event).
    virtual void closeInterstitial() = 0;
    // The player tapped the ad of `kind` on screen (opening for a banner, leaving the
    // application, closed).
    virtual void clickAd(AdKind kind) = 0;

  protected:
    // Reached through the handles of Ads.h and JavaBridge.h.
    friend class AdView;
    friend class BannerView;
    friend class InterstitialAd;
    friend class JavaClass;
    friend class JavaObject;

    // Registers `view` (which stays at its address until adDestroy or adRelease); returns its
    // handle.
    virtual std::uint64_t adCreate(AdView& view) = 0;
    virtual void adLoad(std::uint64_t ad, const AdRequest& request) = 0;
    virtual bool adIsLoaded(std::uint64_t ad) = 0;
    virtual void adShow(std::uint64_t ad) = 0;
    virtual void adHide(std::uint64_t ad) = 0;
    virtual void adDestroy(std::uint64_t ad) = 0;
    // Forgets the ad without it counting as a call of the game (handle dropped).
    virtual void adRelease(std::uint64_t ad) = 0;

    virtual void javaClass(std::string_view className) = 0;
    virtual JavaObject javaCallStatic(std::string_view className, std::string_view method) = 0;
    virtual void javaCall(const JavaObject& object, std::string_view method,
                          const std::vector<std::string>& args) = 0;

  private:
    std::uint64_t serial_;
};

// The process's services (a headless back end until one is set).
PlatformServices& platform();
// Replaces them; null puts a fresh headless back end in place. Handles made by the old back
// end go quiet. Not to be called from inside an ad event handler.
void setPlatformServices(std::unique_ptr<PlatformServices> services);

}  // namespace host
