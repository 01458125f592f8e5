// Banner and interstitial ads as the game holds them: handles made with an ad-unit id, whose
// five events (loaded, failed to load, opening, closed, leaving the application) arrive on the
// frame loop when it pumps the platform's events, never from inside a call on the handle.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace host {

class PlatformServices;

enum class AdKind { Banner, Interstitial };
enum class AdSize { Banner, LargeBanner, MediumRectangle, Leaderboard };
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
enum class AdEvent { Loaded, FailedToLoad, Opening, Closed, LeavingApplication };

const char* adKindName(AdKind kind);              // "banner", "interstitial"
const char* adSizeName(AdSize size);              // "banner", "large-banner", ...
const char* adPositionName(AdPosition position);  // "top-left", ...
const char* adEventName(AdEvent event);           // "loaded", "failedToLoad", ...

// Size in density-independent pixels, for whoever draws a placeholder.
struct AdDimensions {
    int width = 0;
    int height = 0;
};
AdDimensions adDimensions(AdSize size);

// What is asked of the ad network; the game builds its requests with no options.
struct AdRequest {};

// What a banner and an interstitial share: the ad-unit id, the events and destroy. Handles are
// neither copied nor moved (the back end delivers to this address); keep them in a unique_ptr.
// Dropping a handle without destroy() releases the ad quietly.
class AdView {
  public:
    // The events; the game subscribes by assigning. Called only from pumpEvents().
    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void()> onAdClosed;
    std::function<void()> onAdLeavingApplication;

    AdView(const AdView&) = delete;
    AdView& operator=(const AdView&) = delete;
    virtual ~AdView();

    AdKind kind() const { return kind_; }
    const std::string& adUnitId() const { return adUnitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    // The back end's number for this ad (in its recorded calls); 0 if it refused the ad.
    std::uint64_t handle() const { return handle_; }
    bool destroyed() const { return destroyed_; }

    void loadAd(const AdRequest& request);
    void destroy();

    // Runs the handler of `event`; back ends call it from pumpEvents() only. The handler may
    // destroy or even delete this handle.
    void deliver(AdEvent event, const std::string& message);

  protected:
    AdView(AdKind kind, std::string adUnitId, AdSize size, AdPosition position);
    // The back end that made this ad, or null (logged) when the ad is destroyed or the back
    // end has since been replaced.
    PlatformServices* services(std::string_view operation) const;

  private:
    AdKind kind_;
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    std::uint64_t handle_ = 0;
    std::uint64_t owner_ = 0;  // serial of the back end that made it
    bool destroyed_ = false;
};

// A banner: shown as soon as it has loaded, until hidden or destroyed.
class BannerView : public AdView {
  public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    void show();
    void hide();
};

// A full-screen ad: load, then show once it reports loaded. Showing uses it up.
class InterstitialAd : public AdView {
  public:
    explicit InterstitialAd(std::string adUnitId);
    bool isLoaded() const;
    void show();
};

}  // namespace host
