// The shared local back end: recorded calls, the local ad simulation and its event queue.
#include "host/platform/LocalPlatform.h"

#include <cstdio>

#include "host/core/Log.h"
#include "host/platform/UrlOpener.h"

namespace host {

namespace {

// Quoted for a log line; control characters written as \xNN so a line stays one line.
std::string quotedForLog(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // Plain char may be signed: without the cast, UTF-8 bytes from 0x80 up could be negative,
        // pass the `< 0x20` test and be escaped as control characters.
        auto u = static_cast<unsigned char>(c);
        // Backslashes are escaped too, so a literal \x0a in the text cannot be mistaken for an
        // escaped newline.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace

// A banner created as ad 3 reads: banner.create #3 "unit"("banner", "top"). A zero handle and an
// empty name are left out, while a method without arguments still gets its "()".
std::string PlatformCall::describe() const {
    std::string line = kind;
    if (handle != 0) line += " #" + std::to_string(handle);
    if (!name.empty()) line += " " + quotedForLog(name);
    if (!method.empty()) line += " " + method;
    if (!method.empty() || !args.empty()) {
        line += "(";
        for (std::size_t i = 0; i < args.size(); ++i)
            line += (i ? ", " : "") + quotedForLog(args[i]);
        line += ")";
    }
    return line;
}

void LocalPlatform::record(PlatformCall call, bool notable) {
    // Notable calls (addresses, vibration, quit, Java) are logged under either policy, ad calls
    // only under EveryCall. This must come before the move below empties `call`.
    if (policy_ == LogPolicy::EveryCall || notable) hostLog("platform", call.describe());
    // The oldest half goes at twice the kept number: a rare move of a few hundred entries.
    if (calls_.size() >= 2 * kKeptCalls)
        calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(kKeptCalls));
    calls_.push_back(std::move(call));
    // Counts on when old entries are dropped, so it can exceed the size of calls_.
    ++callCount_;
}

void LocalPlatform::initializeAds(std::string_view appId) {
    record({.kind = "ads.initialize", .name = std::string(appId)}, false);
    if (appId.empty()) hostLog("platform", "ads.initialize: the app id is empty");
}

bool LocalPlatform::openUrl(std::string_view url) {
    // Recorded before the check, so refused addresses are in the record as well.
    record({.kind = "url.open", .name = std::string(url)}, true);
    if (!isOpenableUrl(url)) {
        hostLog("platform", "url.open refused " + quotedForLog(url) +
                                ": only http, https and mailto addresses are opened");
        return false;
    }
    return launchUrl(url);
}

void LocalPlatform::vibrate() {
    record({.kind = "vibrate"}, true);
}

void LocalPlatform::requestQuit() {
    record({.kind = "quit"}, true);
    // Only a flag is raised; the call returns and nothing is shut down here.
    quit_ = true;
}

// ---- ads ----------------------------------------------------------------------------------

PlatformCall LocalPlatform::adCall(std::uint64_t ad, const Ad& state, const char* operation) const {
    return {.kind = std::string(adKindName(state.kind)) + "." + operation,
            .handle = ad,
            .name = state.view->adUnitId()};
}

LocalPlatform::Ad* LocalPlatform::findAd(std::uint64_t ad, const char* operation) {
    auto it = ads_.find(ad);
    // The pointer is good only until the entry is erased.
    if (it != ads_.end()) return &it->second;
    hostLog("platform",
            std::string("ad.") + operation + " #" + std::to_string(ad) + " ignored: no such ad");
    return nullptr;
}

void LocalPlatform::queue(std::uint64_t ad, AdEvent event, std::string message) {
    pending_.push_back({ad, event, std::move(message)});
}

std::uint64_t LocalPlatform::adCreate(AdView& view) {
    // Numbers are not reused, so an event still queued for a destroyed ad cannot reach a newer
    // one.
    std::uint64_t id = nextAd_++;
    Ad& state = ads_[id];
    // Not owned: the view has to stay at this address until adDestroy() or adRelease() drops the
    // entry. It must be set before adCall(), which reads the unit id through it.
    state.view = &view;
    state.kind = view.kind();
    PlatformCall call = adCall(id, state, "create");
    if (view.kind() == AdKind::Banner)
        call.args = {adSizeName(view.size()), adPositionName(view.position())};
    record(std::move(call), false);
    return id;
}

void LocalPlatform::adLoad(std::uint64_t ad, const AdRequest&) {
    Ad* state = findAd(ad, "load");
    if (!state) return;
    record(adCall(ad, *state, "load"), false);
    // The result is only queued: `loaded` changes when pumpEvents() reaches the event, so no
    // handler runs inside the load call.
    if (testAds_)
        queue(ad, AdEvent::Loaded);
    else
        queue(ad, AdEvent::FailedToLoad, kNoAdNetwork);
}

bool LocalPlatform::adIsLoaded(std::uint64_t ad) {
    Ad* state = findAd(ad, "isLoaded");
    if (!state) return false;
    record(adCall(ad, *state, "isLoaded"), false);
    return state->loaded;
}

void LocalPlatform::adShow(std::uint64_t ad) {
    Ad* state = findAd(ad, "show");
    if (!state) return;
    record(adCall(ad, *state, "show"), false);
    if (state->kind == AdKind::Banner) {
        // Does not depend on `loaded`: a banner shown early becomes visible once its Loaded event
        // is pumped.
        state->hidden = false;
        return;
    }
    if (!state->loaded) {
        hostLog("platform", "interstitial.show #" + std::to_string(ad) +
                                ": nothing shown, the interstitial has not loaded");
        return;
    }
    // Showing uses up the load, so a second show without a new load ends in the branch above.
    state->loaded = false;
    state->showing = true;
    queue(ad, AdEvent::Opening);
}

void LocalPlatform::adHide(std::uint64_t ad) {
    Ad* state = findAd(ad, "hide");
    if (!state) return;
    record(adCall(ad, *state, "hide"), false);
    state->hidden = true;
}

void LocalPlatform::adDestroy(std::uint64_t ad) {
    Ad* state = findAd(ad, "destroy");
    if (!state) return;
    // Must come before the erase, since it reads the entry. Events still queued for this ad are
    // skipped by pumpEvents().
    record(adCall(ad, *state, "destroy"), false);
    ads_.erase(ad);
}

void LocalPlatform::adRelease(std::uint64_t ad) {
    // Neither recorded nor logged, and an unknown id is simply ignored.
    ads_.erase(ad);
}

void LocalPlatform::pumpEvents() {
    // A handler that pumps again returns at once, so events are not delivered nested inside one
    // another.
    if (pumping_) return;
    pumping_ = true;
    // Clears the flag even if a handler throws; otherwise every later pump would return at the
    // check above.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{pumping_};
    // Events queued by the handlers wait for the next pump.
    std::vector<Pending> batch;
    batch.swap(pending_);
    for (const Pending& p : batch) {
        // Looked up afresh for each event, because an earlier handler in the batch may have
        // destroyed the ad.
        auto it = ads_.find(p.ad);
        if (it == ads_.end()) continue;  // destroyed meanwhile
        // Updated before delivery, so an onAdLoaded handler already sees isLoaded() as true and
        // can show the ad straight away.
        if (p.event == AdEvent::Loaded) it->second.loaded = true;
        if (p.event == AdEvent::FailedToLoad) it->second.loaded = false;
        it->second.view->deliver(p.event, p.message);  // may erase the ad: `it` is done
    }
}

bool LocalPlatform::interstitialShowing() const {
    for (const auto& [id, ad] : ads_)
        if (ad.showing) return true;
    return false;
}

std::vector<AdPlaceholder> LocalPlatform::visibleBanners() const {
    std::vector<AdPlaceholder> out;
    for (const auto& [id, ad] : ads_) {
        if (ad.kind != AdKind::Banner || !ad.loaded || ad.hidden) continue;
        out.push_back(
            {AdKind::Banner, id, ad.view->adUnitId(), ad.view->size(), ad.view->position()});
    }
    return out;
}

void LocalPlatform::closeInterstitial() {
    for (auto& [id, ad] : ads_) {
        if (!ad.showing) continue;
        ad.showing = false;
        // Queueing leaves ads_ unchanged, so the loop can carry on; the handlers run at the next
        // pump.
        queue(id, AdEvent::Closed);
    }
}

void LocalPlatform::clickAd(AdKind kind) {
    for (auto& [id, ad] : ads_) {
        // Only a banner that is on screen can be clicked, and the first match takes the click:
        // with two visible, one gets all three events. With no match nothing is queued.
        if (kind == AdKind::Banner && ad.kind == AdKind::Banner && ad.loaded && !ad.hidden) {
            // The ad opens, the player leaves for it and comes back.
            queue(id, AdEvent::Opening);
            queue(id, AdEvent::LeavingApplication);
            queue(id, AdEvent::Closed);
            return;
        }
        if (kind == AdKind::Interstitial && ad.showing) {
            ad.showing = false;
            // No Opening here, unlike a banner: adShow() queued it when the interstitial was
            // shown.
            queue(id, AdEvent::LeavingApplication);
            queue(id, AdEvent::Closed);
            return;
        }
    }
}

// ---- Java ---------------------------------------------------------------------------------

void LocalPlatform::javaClass(std::string_view className) {
    record({.kind = "java.class", .name = std::string(className)}, true);
}

JavaObject LocalPlatform::javaCallStatic(std::string_view className, std::string_view method) {
    if (className.empty()) {
        record({.kind = "java.callStatic", .method = std::string(method)}, true);
        hostLog("platform", "java.callStatic " + std::string(method) + ": no class; null object");
        // A default JavaObject has handle 0, which is what isNull() tests.
        return {};
    }
    std::uint64_t id = nextJavaObject_++;
    record({.kind = "java.callStatic",
            .handle = id,
            .name = std::string(className),
            .method = std::string(method)},
           true);
    // The serial marks the object as made by this back end; JavaObject::call() compares it and
    // ignores the object once the services are replaced.
    return JavaObject(std::string(className), id, serial());
}

void LocalPlatform::javaCall(const JavaObject& object, std::string_view method,
                             const std::vector<std::string>& args) {
    record({.kind = "java.call",
            .handle = object.handle(),
            .name = object.className(),
            .method = std::string(method),
            .args = args},
           true);
    // Null objects do arrive here, as JavaObject::call() skips its owner check for them. The call
    // is recorded with handle 0 and has no other effect than this log line.
    if (object.isNull())
        hostLog("platform", "java.call " + std::string(method) + " on a null object");
}

}  // namespace host
