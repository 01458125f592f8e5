// Browser platform services. A page may open another only while a tap is recent (pop-up
// blockers); the page keeps an address the browser refused and opens it at the next tap.
#include "host/platform/WebPlatform.h"

#ifdef __EMSCRIPTEN__

#include <emscripten/emscripten.h>

#include <string>

#include "host/core/Log.h"

namespace host {

namespace {

// The page's script (web/haulage.js) answers through Module.haulage.
// clang-format off
EM_JS(int, web_open_url, (const char* url), {
    const h = Module["haulage"];
    return h && h.openUrl ? (h.openUrl(UTF8ToString(url)) ? 1 : 0) : 0;
});

EM_JS(void, web_vibrate, (int ms), {
    if (typeof navigator != "undefined" && navigator.vibrate) navigator.vibrate(ms);
});
// clang-format on

// One short vibration.
constexpr int kVibrateMs = 200;

}  // namespace

WebPlatform::WebPlatform() : LocalPlatform(LogPolicy::JavaUrlAndDevice) {}

void WebPlatform::vibrate() {
    LocalPlatform::vibrate();
    web_vibrate(kVibrateMs);
}

bool WebPlatform::launchUrl(std::string_view url) {
    if (web_open_url(std::string(url).c_str())) return true;
    hostLog("platform", "url.open: the browser holds the address until the next tap");
    return true;
}

}  // namespace host

#endif
