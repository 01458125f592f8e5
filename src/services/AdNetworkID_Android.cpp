// The ad networks' start-up line, kept off when the ads switch "ad_flag" is 2.
#include "services/AdNetworkID_Android.h"

#include "common/PrefKeys.h"
#include "host/core/Log.h"
#include "host/platform/Platform.h"
#include "host/prefs/Prefs.h"

void AdNetworkID_Android::LoadAdNetworks() {
    if (host::prefs().getInt(PrefKeys::ad_flag) != 2 && host::platform().isAndroid())
        host::debugLog("Adnetworks Initialized ");
}
