// The preferences store: lookups in memory, loading and rewriting its file.
#include "host/prefs/Prefs.h"

#include <cstdlib>

#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/prefs/AtomicFile.h"

namespace host {

namespace {

// Far beyond any real preferences file; a bigger one is junk and is read only this far.
constexpr std::size_t kReadLimit = 16u << 20;

}  // namespace

int Prefs::getInt(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void Prefs::setInt(std::string_view key, int value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
    } else if (it->second != value) {
        it->second = value;
    } else {
        return;
    }
    dirty_ = true;
}

bool Prefs::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Prefs::flush() {
    if (!dirty_) return;
    if (path_.empty()) {
        dirty_ = false;
        return;
    }
    const std::string error = atomic_file::replace(path_, prefs_format::encode(values_));
    if (error.empty()) {
        dirty_ = false;
        writeFailing_ = false;
        ++writes_;
        return;
    }
    if (!writeFailing_) hostLog("prefs", path_ + ": not saved: " + error);
    writeFailing_ = true;
}

void Prefs::useFile(std::string path) {
    if (path.empty()) {
        useMemory();
        return;
    }
    values_.clear();
    path_ = std::move(path);
    dirty_ = false;
    writeFailing_ = false;

    std::string text;
    std::string error;
    switch (atomic_file::readAll(path_, text, error, kReadLimit)) {
        case atomic_file::ReadResult::missing:
            return;
        case atomic_file::ReadResult::failed:
            // Unreadable is not damaged: leave the file alone unless something changes.
            hostLog("prefs", path_ + ": cannot read: " + error + "; starting empty");
            return;
        case atomic_file::ReadResult::ok:
            break;
    }
    auto decoded = prefs_format::decode(text);
    values_ = std::move(decoded.entries);
    if (decoded.problem.empty()) return;
    hostLog("prefs", path_ + ": damaged: " + decoded.problem + "; kept " +
                         std::to_string(values_.size()) + " entries, the file will be rewritten");
    dirty_ = true;
}

void Prefs::useMemory() {
    values_.clear();
    path_.clear();
    dirty_ = false;
    writeFailing_ = false;
}

std::string Prefs::defaultPath() {
    // Relative values of XDG_DATA_HOME are invalid and ignored, as the base-directory rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/haulage/prefs.txt";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/haulage/prefs.txt";
    return {};
}

Prefs& prefs() {
    static Prefs store;
    return store;
}

HOST_PROCESS_STATE(prefs().useMemory());

}  // namespace host
