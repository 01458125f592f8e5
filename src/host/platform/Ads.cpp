// Ad handles: each call goes to the back end that made the ad, events come back through
// deliver().
#include "host/platform/Ads.h"

#include "host/core/Log.h"
#include "host/platform/Platform.h"

namespace host {

// Carries calls from the game's ad handles to the platform services that made them, and events
// back to the game's handlers. Construction registers the handle and notes the serial of the
// services; later operations go through services(), which logs and refuses them once the ad is
// destroyed or the services are replaced. The back end reports through deliver(), which runs the
// one handler that matches the event. The free functions turn the ad enums into names and sizes.
const char* adKindName(AdKind kind) {
    return kind == AdKind::Banner ? "banner" : "interstitial";
}

const char* adSizeName(AdSize size) {
    switch (size) {
        case AdSize::Banner:
            return "banner";
        case AdSize::LargeBanner:
            return "large-banner";
        case AdSize::MediumRectangle:
            return "medium-rectangle";
        case AdSize::Leaderboard:
            return "leaderboard";
    }
    // Reached only by a value outside the enum. With no default case, a compiler that checks
    // switches can point out a newly added size.
    return "?";
}

const char* adPositionName(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return "top";
        case AdPosition::Bottom:
            return "bottom";
        case AdPosition::TopLeft:
            return "top-left";
        case AdPosition::TopRight:
            return "top-right";
        case AdPosition::BottomLeft:
            return "bottom-left";
        case AdPosition::BottomRight:
            return "bottom-right";
        case AdPosition::Center:
            return "center";
    }
    return "?";
}

const char* adEventName(AdEvent event) {
    switch (event) {
        case AdEvent::Loaded:
            return "loaded";
        case AdEvent::FailedToLoad:
            return "failedToLoad";
        case AdEvent::Opening:
            return "opening";
        case AdEvent::Closed:
            return "closed";
        case AdEvent::LeavingApplication:
            return "leavingApplication";
    }
    return "?";
}

AdDimensions adDimensions(AdSize size) {
    switch (size) {
        case AdSize::Banner:
            return {320, 50};
        case AdSize::LargeBanner:
            return {320, 100};
        case AdSize::MediumRectangle:
            return {300, 250};
        case AdSize::Leaderboard:
            return {728, 90};
    }
    // A value outside the enum gives 0 by 0.
    return {};
}

AdView::AdView(AdKind kind, std::string adUnitId, AdSize size, AdPosition position)
    : kind_(kind), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {
    PlatformServices& services = platform();
    owner_ = services.serial();
    // The back end gets this object while it is still being constructed: the kind, id, size and
    // position are already set, but handle_ and the derived class are not.
    handle_ = services.adCreate(*this);
}

AdView::~AdView() {
    if (destroyed_) return;
    PlatformServices& services = platform();
    // Handle numbers mean something only to the back end that gave them out; in its replacement
    // the same number may be another ad.
    if (services.serial() == owner_) services.adRelease(handle_);
}

PlatformServices* AdView::services(std::string_view operation) const {
    auto ignored = [&](const char* why) {
        hostLog("platform", std::string(adKindName(kind_)) + "." + std::string(operation) + " \"" +
                                adUnitId_ + "\" ignored: " + why);
        return nullptr;
    };
    // Tested first, so a destroyed ad reports that reason even if its services have been replaced
    // too.
    if (destroyed_) return ignored("the ad was destroyed");
    PlatformServices& current = platform();
    if (current.serial() != owner_) return ignored("the ad belongs to replaced platform services");
    return &current;
}

void AdView::loadAd(const AdRequest& request) {
    if (auto* s = services("load")) s->adLoad(handle_, request);
}

void AdView::destroy() {
    if (auto* s = services("destroy")) s->adDestroy(handle_);
    // Set after the services() call, which refuses destroyed ads, and set even if that call was
    // refused, so the destructor has nothing left to release.
    destroyed_ = true;
}

void AdView::deliver(AdEvent event, const std::string& message) {
    // Copies, so that a handler may replace the handlers or delete this handle.
    if (event == AdEvent::FailedToLoad) {
        auto handler = onAdFailedToLoad;
        if (handler) handler(message);
        return;
    }
    std::function<void()> handler;
    switch (event) {
        case AdEvent::Loaded:
            handler = onAdLoaded;
            break;
        case AdEvent::Opening:
            handler = onAdOpening;
            break;
        case AdEvent::Closed:
            handler = onAdClosed;
            break;
        case AdEvent::LeavingApplication:
            handler = onAdLeavingApplication;
            break;
        // Dealt with above; listed so that the switch names every event.
        case AdEvent::FailedToLoad:
            break;
    }
    // Calling an empty std::function would throw, so events without a subscriber are dropped.
    // Nothing may touch members after this call, as the handler may have deleted the object.
    if (handler) handler();
}

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : AdView(AdKind::Banner, std::move(adUnitId), size, position) {}

void BannerView::show() {
    if (auto* s = services("show")) s->adShow(handle());
}

void BannerView::hide() {
    if (auto* s = services("hide")) s->adHide(handle());
}

InterstitialAd::InterstitialAd(std::string adUnitId)
    : AdView(AdKind::Interstitial, std::move(adUnitId), AdSize::Banner, AdPosition::Center) {}

bool InterstitialAd::isLoaded() const {
    auto* s = services("isLoaded");
    // Also false for a destroyed ad or replaced services, with a log line for each such query.
    return s && s->adIsLoaded(handle());
}

void InterstitialAd::show() {
    if (auto* s = services("show")) s->adShow(handle());
}

}  // namespace host
