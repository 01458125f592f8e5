// Platform services of the desktop build: the shared local back end, with addresses opened by
// the desktop's opener (xdg-open) and only Java, URL and device calls in the log.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/platform/LocalPlatform.h"
#include "host/platform/UrlOpener.h"

namespace host {

class DesktopPlatform : public LocalPlatform {
  public:
    // Starts a program with its arguments (spawnDetached; tests put in a recorder).
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    explicit DesktopPlatform(Launcher launcher = spawnDetached);
    const char* backendName() const override { return "desktop"; }

  protected:
    bool launchUrl(std::string_view url) override;

  private:
    Launcher launcher_;
};

}  // namespace host
