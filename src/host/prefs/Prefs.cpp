// The preferences store: lookups in memory, loading and rewriting its file.
#include "host/prefs/Prefs.h"

#include <cstdlib>

#include "host/core/InputFile.h"
#include "host/core/Log.h"
#include "host/core/Registry.h"
#include "host/prefs/AtomicFile.h"

namespace host {

namespace {

// Far beyond any real preferences file; a bigger one is not read (and so never written over).
constexpr std::size_t kReadLimit = 16u << 20;

}  // namespace

// A missing key yields the default without being stored, so hasKey stays false for it.
int Prefs::getInt(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void Prefs::setInt(std::string_view key, int value) {
    const auto it = values_.find(key);
    // A new key counts as a change even when its value is 0, because it adds an entry to the file.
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
    // With nowhere to write, the flag is simply cleared, so later flushes return at once until
    // another change.
    if (path_.empty() || held_) {
        dirty_ = false;
        return;
    }
    const std::string error = atomic_file::replace(path_, prefs_format::encode(values_));
    // Only success clears dirty_; after a failure it stays set, which is what makes the next flush
    // try again.
    if (error.empty()) {
        dirty_ = false;
        writeFailing_ = false;
        ++writes_;
        return;
    }
    if (!writeFailing_) hostLog("prefs", path_ + ": not saved: " + error);
    writeFailing_ = true;
}

std::string Prefs::useFile(std::string path) {
    // Resetting first means that each early return below leaves an empty store with no path.
    useMemory();
    if (path.empty()) return {};
    std::string error;
    // Links are resolved before refusalOf, which would reject the link itself.
    std::string target = atomic_file::followLinks(path, error);
    if (target.empty()) return path + ": " + error;
    if (std::string refusal = atomic_file::refusalOf(target); !refusal.empty())
        return target == path ? path + ": " + refusal : path + " -> " + target + ": " + refusal;
    path_ = std::move(target);

    InputFile in = readInputFile(path_, kReadLimit);
    // path_ stays set, so the first flushed change creates the file.
    if (in.status == InputFileStatus::missing) return {};
    if (!in.ok()) {
        // Holding the file stops flush from replacing contents that were never loaded. The result
        // is still empty because the path itself was accepted.
        held_ = true;
        hostLog("prefs", path_ + ": cannot read: " + in.error +
                             "; preferences are kept in memory and the file is left as it is");
        return {};
    }
    auto decoded = prefs_format::decode(in.text);
    values_ = std::move(decoded.entries);
    // Tested before the damage case, which would set dirty_ and have the file rewritten.
    if (decoded.laterFormat) {
        held_ = true;
        hostLog("prefs", path_ + ": " + decoded.problem + " of the game; kept " +
                             std::to_string(values_.size()) +
                             " entries in memory, the file is left as it is");
        return {};
    }
    if (decoded.problem.empty()) return {};
    hostLog("prefs", path_ + ": damaged: " + decoded.problem + "; kept " +
                         std::to_string(values_.size()) + " entries, the file will be rewritten");
    // Marks the store as changed although no value was set, so the next flush replaces the damaged
    // file with the entries that were kept.
    dirty_ = true;
    return {};
}

// writes_ is left alone, so the count never goes backwards for whoever watches it.
void Prefs::useMemory() {
    values_.clear();
    path_.clear();
    dirty_ = false;
    held_ = false;
    writeFailing_ = false;
}

std::string Prefs::defaultPath() {
    // Relative values of XDG_DATA_HOME are invalid and ignored, as the base-directory rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An unset, empty or relative value falls through to HOME.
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
