// The developer log sink.
#include "host/core/Log.h"

#include <algorithm>
#include <charconv>

#include "host/core/Time.h"

namespace host {

// A line goes to the sink with the current frame number, to the in-memory list, to both or to
// neither, through one instance built on first use; floats are turned into text by to_chars, which
// ignores the locale.
Log& Log::instance() {
    static Log log;
    return log;
}

void Log::write(std::string line) {
    // The sink comes first, because the next step moves the line's text away.
    if (sink_) sink_(time().frameCount, line);
    if (keep_) sinceScene_.push_back(std::move(line));
}

void Log::writeText(std::string_view line) {
    if (sink_ || keep_) write(std::string(line));
}

std::string floatText(float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(value);
}

char* writeFloatText(char* first, char* last, float value) {
    auto [end, ec] = std::to_chars(first, last, value);
    return ec == std::errc() ? end : first;
}

bool Log::contains(std::string_view line) const {
    return std::find(sinceScene_.begin(), sinceScene_.end(), line) != sinceScene_.end();
}

}  // namespace host

#include "host/core/Registry.h"

namespace host {
HOST_PROCESS_STATE(Log::instance().sceneStarted(); Log::instance().setKeepLines(true));
}  // namespace host
