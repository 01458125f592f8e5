// Store links (the developer page and this app's page) and the feedback mail plug-in.
#include "services/AdNetwork.h"

#include "host/platform/JavaBridge.h"
#include "host/platform/Platform.h"
#include "services/AdNetworkID_Android.h"
#include "services/ServiceSettings.h"

// Opens the store pages and sends the feedback mail from texts held in static fields. Each
// operation that reads those fields calls ServiceSettings::ensureLoaded() first, so they have been
// filled, or left empty after a reported problem, by the time they are used. bind() exposes the
// operations by name through instance methods that forward to the static ones.
HOST_REGISTER_COMPONENT(AdNetwork, "AdNetwork");

namespace {

constexpr const char* kEmailClass = "com.vod.emailcompose.EmailActivity";

}  // namespace

void AdNetwork::bind(host::Binder<AdNetwork>& b) {
    b.method("moreAppsLink", &AdNetwork::callMoreAppsLink)
        .method("SendFeedbackMail", &AdNetwork::callSendFeedbackMail)
        .method("rateUsLink", &AdNetwork::callRateUsLink)
        .method("loadAdNetwork", &AdNetwork::callLoadAdNetwork);
}

void AdNetwork::moreAppsLink() {
    ServiceSettings::ensureLoaded();
    host::platform().openUrl(AdNetworkID_Android::MORE_APPS_URL);
}

void AdNetwork::SendFeedbackMail() {
    ServiceSettings::ensureLoaded();
    host::JavaClass mail(kEmailClass);
    host::JavaObject composer = mail.callStatic("instance");
    composer.call("sendEmail", {EMAIL_SUBJECT, AdNetworkID_Android::PACKAGE_NAME,
                                AdNetworkID_Android::EMAIL_VERSION, EMAIL_ID});
}

void AdNetwork::rateUsLink() {
    ServiceSettings::ensureLoaded();
    std::string store = STORE_URL;
    while (!store.empty() && store.back() == '/') store.pop_back();
    host::platform().openUrl(store + "/store/apps/details?id=" + AdNetworkID_Android::PACKAGE_NAME +
                             "&hl=en");
}

void AdNetwork::loadAdNetwork() {
    AdNetworkID_Android::LoadAdNetworks();
}
