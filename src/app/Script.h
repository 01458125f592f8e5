// The headless runner's script: lines "FRAME COMMAND ARGS...", applied at the start of that
// frame. Arguments with spaces are written in double quotes ("Destination 3").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// The latest frame a line may name: two days of game time.
inline constexpr std::uint64_t kLastFrame = 10'000'000;

struct ScriptLine {
    std::uint64_t frame = 0;
    int lineNumber = 0;
    std::string text;               // the line as written, for messages
    std::vector<std::string> args;  // command first
};

struct ParsedScript {
    std::vector<ScriptLine> lines;  // sorted by frame, stable
    std::vector<std::string> errors;
    std::uint64_t lastFrame() const { return lines.empty() ? 0 : lines.back().frame; }
};

// Splits a line into words; "..." groups a word with spaces, \" and \\ escape inside quotes.
// False when a quote is left open.
bool splitWords(const std::string& line, std::vector<std::string>& out);

// Checks every line's shape (command known, argument count, numbers parse strictly: finite,
// within float range, whole numbers within their type's range, frames up to kLastFrame); each
// problem is reported as "SCRIPT:LINE: message".
ParsedScript parseScript(const std::string& text, const std::string& scriptName);

// The words from `first` on, joined by single spaces: the text of "expect log" and
// "expect text", which may also be written in quotes.
std::string restOfLine(const std::vector<std::string>& args, std::size_t first);

// "\n" in an expected text stands for a line break.
std::string unescapeText(const std::string& s);

}  // namespace app
