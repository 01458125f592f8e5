// Platform services of headless runs: the shared local back end, opening nothing, with every
// call recorded and written to the log so that tests and scripted runs can check them.
#pragma once

#include "host/platform/LocalPlatform.h"

namespace host {

class HeadlessPlatform : public LocalPlatform {
  public:
    HeadlessPlatform() : LocalPlatform(LogPolicy::EveryCall) {}
    const char* backendName() const override { return "headless"; }

  protected:
    bool launchUrl(std::string_view) override { return true; }
};

}  // namespace host
