// Platform services of the browser build: the shared local back end (no ad network, no Java),
// with addresses opened by the browser and vibration through the browser's vibrate call.
#pragma once

#include "host/platform/LocalPlatform.h"

namespace host {

class WebPlatform : public LocalPlatform {
  public:
    WebPlatform();
    const char* backendName() const override { return "web"; }
    void vibrate() override;

  protected:
    bool launchUrl(std::string_view url) override;
};

}  // namespace host
