// The back end shared by the desktop and headless builds. There is no ad network and no Java
// here: ad loads fail with a message (or, with test ads on, succeed as local placeholders),
// Java calls return inert handles, and the recent calls are kept in order for tests and the
// runner.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/platform/Platform.h"

namespace host {

// One call the game made, as recorded.
struct PlatformCall {
    std::string kind{};        // "banner.load", "java.call", "url.open", "vibrate", ...
    std::uint64_t handle = 0;  // the ad or Java object it went to; 0 when none
    std::string name{};        // ad-unit id, app id, Java class name or URL
    std::string method{};      // Java method
    std::vector<std::string> args{};

    // One line: kind, #handle, "name", method, ("args", ...).
    std::string describe() const;
    bool operator==(const PlatformCall&) const = default;
};

class LocalPlatform : public PlatformServices {
  public:
    // The message of every failed load when test ads are off.
    static constexpr const char* kNoAdNetwork = "no ad network on this platform";

    // Local test ads: loads succeed at the next pump and shows put up a placeholder.
    void setTestAds(bool on) { testAds_ = on; }
    bool testAds() const { return testAds_; }

    // The calls since the last clearCalls(), oldest first; a long run keeps only the latest
    // (at least kKeptCalls), so that a game that runs for hours does not grow with them.
    static constexpr std::size_t kKeptCalls = 256;
    const std::vector<PlatformCall>& calls() const { return calls_; }
    // Every call since the last clearCalls(), those no longer kept included.
    std::uint64_t callCount() const { return callCount_; }
    void clearCalls() {
        calls_.clear();
        callCount_ = 0;
    }

    void initializeAds(std::string_view appId) override;
    bool openUrl(std::string_view url) override;
    void vibrate() override;
    void requestQuit() override;
    bool quitRequested() const override { return quit_; }
    void pumpEvents() override;
    bool interstitialShowing() const override;
    std::vector<AdPlaceholder> visibleBanners() const override;
    void closeInterstitial() override;
    void clickAd(AdKind kind) override;

  protected:
    enum class LogPolicy { EveryCall, JavaUrlAndDevice };
    explicit LocalPlatform(LogPolicy policy) : policy_(policy) {}

    // Hands an address that passed isOpenableUrl to the outside opener.
    virtual bool launchUrl(std::string_view url) = 0;

    std::uint64_t adCreate(AdView& view) override;
    void adLoad(std::uint64_t ad, const AdRequest& request) override;
    bool adIsLoaded(std::uint64_t ad) override;
    void adShow(std::uint64_t ad) override;
    void adHide(std::uint64_t ad) override;
    void adDestroy(std::uint64_t ad) override;
    void adRelease(std::uint64_t ad) override;
    void javaClass(std::string_view className) override;
    JavaObject javaCallStatic(std::string_view className, std::string_view method) override;
    void javaCall(const JavaObject& object, std::string_view method,
                  const std::vector<std::string>& args) override;

  private:
    struct Ad {
        AdView* view = nullptr;
        AdKind kind = AdKind::Banner;
        bool loaded = false;
        bool hidden = false;   // banner: hide() called
        bool showing = false;  // interstitial: on screen
    };
    struct Pending {
        std::uint64_t ad = 0;
        AdEvent event = AdEvent::Loaded;
        std::string message;
    };

    // Records the call; logs it when the policy says so (`notable`: Java, URL and device).
    void record(PlatformCall call, bool notable);
    PlatformCall adCall(std::uint64_t ad, const Ad& state, const char* operation) const;
    // The live ad, or null with a log line for a stray handle.
    Ad* findAd(std::uint64_t ad, const char* operation);
    void queue(std::uint64_t ad, AdEvent event, std::string message = {});

    LogPolicy policy_;
    bool testAds_ = false;
    bool quit_ = false;
    bool pumping_ = false;
    std::map<std::uint64_t, Ad> ads_;
    std::vector<Pending> pending_;
    std::uint64_t nextAd_ = 1;
    std::uint64_t nextJavaObject_ = 1;
    std::vector<PlatformCall> calls_;
    std::uint64_t callCount_ = 0;
};

}  // namespace host
