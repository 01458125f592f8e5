// Problems found in scene data, each pointing at the file and at the JSON value at fault, so a
// level designer can go straight to it: "level3.json: /objects/2/position: ...".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace host {

struct SceneProblem {
    std::string file;     // as the designer knows it, e.g. "level3.json"
    std::string pointer;  // JSON pointer to the offending value; empty for the whole file
    std::string message;

    // "file: /pointer: message" (the whole file reads as "/").
    std::string text() const;
};

// Appends one reference token to a JSON pointer, escaping '~' and '/' as JSON pointers do.
std::string pointerAppend(std::string_view pointer, std::string_view token);
std::string pointerAppend(std::string_view pointer, std::size_t index);

// Problems in the order found; an exact repeat is dropped (a template placed twice reports a
// fault of its own once). After kMaxProblems the rest are only counted, so that a badly broken
// file gives a readable list and not a flood.
class ProblemList {
  public:
    static constexpr std::size_t kMaxProblems = 200;

    void add(std::string file, std::string pointer, std::string message);
    bool empty() const { return items_.empty(); }
    bool full() const { return items_.size() >= kMaxProblems; }
    // The problems, and a last line that says how many more there were, if any.
    std::vector<SceneProblem> items() const;

  private:
    std::vector<SceneProblem> items_;
    std::unordered_set<std::string> seen_;
    std::size_t dropped_ = 0;
    std::string lastFile_;
};

}  // namespace host
