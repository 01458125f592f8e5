// Reading and checking the ladder file.
#include "host/scene/SceneLadder.h"

#include <unordered_map>

#include "host/scene/JsonSource.h"

namespace host {

namespace {

// Reads a ladder file into a list of entries whose order gives the scene indexes. load() checks
// the outer object and passes each list item to readEntry(), which adds to a local list and
// reports into a shared problem list. Reading goes on after a problem, so one pass can report
// several. Keys that start with two slashes count as comments at both levels.
bool isComment(const std::string& key) {
    return key.rfind("//", 0) == 0;
}

void readEntry(const Json& e, const std::string& ptr, const std::filesystem::path& dir,
               const std::string& display, std::vector<LadderEntry>& out,
               std::unordered_map<std::string, std::string>& names, ProblemList& problems) {
    if (!e.is_object()) {
        problems.add(display, ptr, "expected {\"name\": ..., \"file\": ...}");
        return;
    }
    LadderEntry entry;
    // Set only by a usable value, so a "name" of 5 brings two problems: the wrong kind at the key
    // and the missing name at the entry.
    bool named = false, filed = false;
    for (const auto& item : e.items()) {
        const std::string& k = item.key();
        const Json& v = item.value();
        std::string kp = pointerAppend(ptr, k);
        if (k == "name" || k == "file") {
            if (!v.is_string() || v.get_ref<const std::string&>().empty()) {
                problems.add(display, kp, "expected a text");
                continue;
            }
            if (k == "name") {
                entry.name = v.get<std::string>();
                named = true;
            } else {
                // Normalised as text, without touching the disk: "levels" and "a/../b.json" give
                // "levels/b.json".
                entry.file = (dir / v.get<std::string>()).lexically_normal();
                filed = true;
            }
        } else if (!isComment(k)) {
            problems.add(display, kp, "unknown key '" + k + "' (a ladder entry has name and file)");
        }
    }
    if (!named) problems.add(display, ptr, "a ladder entry needs a \"name\"");
    if (!filed) problems.add(display, ptr, "a ladder entry needs a \"file\"");
    if (named) {
        // emplace() keeps the first owner of a name, so if entries 0, 2 and 4 share one, both
        // later problems point back to entry 0.
        auto [it, fresh] = names.emplace(entry.name, ptr);
        if (!fresh) {
            problems.add(display, ptr + "/name",
                         "the scene name '" + entry.name + "' is already used at " + it->second);
            return;
        }
    }
    // An incomplete entry may land here; load() drops the whole list when there is any problem.
    out.push_back(std::move(entry));
}

}  // namespace

std::vector<SceneProblem> SceneLadder::load(const std::filesystem::path& path) {
    ProblemList problems;
    const std::string display = path.filename().string();
    auto file = readJsonFile(path, display, problems);
    std::vector<LadderEntry> entries;
    const std::filesystem::path dir = path.parent_path().lexically_normal();
    if (file->parsed) {
        const Json& doc = file->doc;
        if (!doc.is_object() || !doc.contains("scenes")) {
            problems.add(display, "", "a ladder file holds {\"scenes\": [...]}");
        } else {
            for (const auto& item : doc.items())
                if (item.key() != "scenes" && !isComment(item.key()))
                    problems.add(display, pointerAppend("", item.key()),
                                 "unknown key '" + item.key() + "' (a ladder file has scenes)");
            // at() throws on a missing key; the contains() test above rules that out.
            const Json& list = doc.at("scenes");
            if (!list.is_array()) {
                problems.add(display, "/scenes", "expected a list of scenes");
            } else {
                std::unordered_map<std::string, std::string> names;
                for (std::size_t i = 0; i < list.size(); ++i)
                    readEntry(list[i], pointerAppend("/scenes", i), dir, display, entries, names,
                              problems);
            }
        }
    }
    // Entries and folder change together, so they belong to the same file. An empty "scenes" list
    // is valid and leaves a ladder with no scenes.
    if (problems.empty()) {
        entries_ = std::move(entries);
        directory_ = dir;
    }
    return problems.items();
}

void SceneLadder::clear() {
    entries_.clear();
    directory_.clear();
}

const LadderEntry* SceneLadder::at(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    // Points into entries_, so the next successful load() or clear() ends its life.
    return &entries_[static_cast<std::size_t>(index)];
}

int SceneLadder::indexOf(std::string_view name) const {
    // Exact, case-sensitive match; load() refuses duplicates, so at most one entry fits.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace host
