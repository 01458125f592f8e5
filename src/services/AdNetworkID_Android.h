// The build's identity for the ad network, the app store and feedback mail. The values come
// from the settings file of the build (see ServiceSettings.h), never from the code.
#pragma once

#include <string>

class AdNetworkID_Android {
  public:
    static inline std::string AD_MOB_ID;               // banner ad unit: "<publisher>/<unit>"
    static inline std::string AD_MOB_INTERSTITIAL_ID;  // interstitial ad unit, same form
    static inline std::string appId;                   // "<publisher>~<number>"
    static inline std::string PACKAGE_NAME;            // reverse-domain store identifier
    static inline std::string MORE_APPS_URL;           // the maker's developer page
    static inline std::string EMAIL_VERSION;           // version text of feedback mail

    // Writes "Adnetworks Initialized " on Android unless "ad_flag" is 2.
    static void LoadAdNetworks();
};
