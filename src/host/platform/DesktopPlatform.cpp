// Desktop platform services: addresses go to the desktop's opener.
#include "host/platform/DesktopPlatform.h"

#include "host/core/Log.h"

namespace host {

DesktopPlatform::DesktopPlatform(Launcher launcher)
    : LocalPlatform(LogPolicy::JavaUrlAndDevice), launcher_(std::move(launcher)) {}

bool DesktopPlatform::launchUrl(std::string_view url) {
    std::vector<std::string> command = urlOpenerCommand(url);
    if (launcher_ && launcher_(command)) return true;
    hostLog("platform", "url.open: could not start " + command.front());
    return false;
}

}  // namespace host
