// Formatting and collection of scene-data problems.
#include "host/scene/SceneProblem.h"

namespace host {

// Formats problems, extends JSON pointers by one token, and gathers problems up to a limit, with
// text() serving as the key by which repeats are recognised.
std::string SceneProblem::text() const {
    return file + ": " + (pointer.empty() ? std::string("/") : pointer) + ": " + message;
}

std::string pointerAppend(std::string_view pointer, std::string_view token) {
    std::string out(pointer);
    out.reserve(out.size() + token.size() + 1);
    out += '/';
    for (char c : token) {
        // Both characters are escaped in one pass, so the '~' of a fresh "~1" is not escaped
        // again: "a/b" gives "a~1b".
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string pointerAppend(std::string_view pointer, std::size_t index) {
    std::string out(pointer);
    out += '/';
    out += std::to_string(index);
    return out;
}

void ProblemList::add(std::string file, std::string pointer, std::string message) {
    // Tested before the repeat check, so past the limit repeats are counted too.
    if (full()) {
        ++dropped_;
        return;
    }
    SceneProblem p{std::move(file), std::move(pointer), std::move(message)};
    if (!seen_.insert(p.text()).second) return;
    lastFile_ = p.file;
    items_.push_back(std::move(p));
}

std::vector<SceneProblem> ProblemList::items() const {
    // The closing line goes on a copy, so the stored list stays unchanged.
    std::vector<SceneProblem> out = items_;
    if (dropped_ > 0)
        out.push_back({lastFile_, "",
                       "and " + std::to_string(dropped_) +
                           " more problems not listed; fix the ones above first"});
    return out;
}

}  // namespace host
