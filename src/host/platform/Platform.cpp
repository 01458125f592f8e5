// The process's current platform services.
#include "host/platform/Platform.h"

#include <atomic>

#include "host/core/Registry.h"
#include "host/platform/HeadlessPlatform.h"

namespace host {

namespace {

std::atomic<std::uint64_t> nextSerial{1};

// Never freed: ad handles in static fields of the game are destroyed at exit and still reach
// their back end then.
std::unique_ptr<PlatformServices>& current() {
    static auto* slot = new std::unique_ptr<PlatformServices>();
    return *slot;
}

}  // namespace

PlatformServices::PlatformServices() : serial_(nextSerial++) {}

PlatformServices& platform() {
    auto& slot = current();
    if (!slot) slot = std::make_unique<HeadlessPlatform>();
    return *slot;
}

void setPlatformServices(std::unique_ptr<PlatformServices> services) {
    current() = services ? std::move(services) : std::make_unique<HeadlessPlatform>();
}

HOST_PROCESS_STATE(setPlatformServices(nullptr));

}  // namespace host
