// The developer log sink.
#include "host/core/Log.h"

#include <algorithm>

#include "host/core/Time.h"

namespace host {

Log& Log::instance() {
    static Log log;
    return log;
}

void Log::write(std::string line) {
    if (sink_) sink_(time().frameCount, line);
    sinceScene_.push_back(std::move(line));
}

bool Log::contains(std::string_view line) const {
    return std::find(sinceScene_.begin(), sinceScene_.end(), line) != sinceScene_.end();
}

}  // namespace host

#include "host/core/Registry.h"

namespace host {
HOST_PROCESS_STATE(Log::instance().sceneStarted());
}  // namespace host
