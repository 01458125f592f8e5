// Parsing and shape checks of runner scripts.
#include "app/Script.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <sstream>

namespace app {

bool splitWords(const std::string& line, std::vector<std::string>& out) {
    out.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word += c;
                }
            }
            if (!closed) return false;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                word += line[i++];
        }
        out.push_back(std::move(word));
    }
    return true;
}

std::string restOfLine(const std::vector<std::string>& args, std::size_t first) {
    std::string out;
    for (std::size_t i = first; i < args.size(); ++i) {
        if (i > first) out += ' ';
        out += args[i];
    }
    return out;
}

std::string unescapeText(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

namespace {

struct Shape {
    std::size_t minArgs, maxArgs;  // after the command word
};

// Argument counts; "expect" lines are keyed "expect KIND".
const std::map<std::string, Shape>& shapes() {
    static const std::map<std::string, Shape> s = {
        {"tap", {2, 2}},
        {"touch", {4, 4}},
        {"mouse", {3, 3}},
        {"key", {2, 2}},
        {"axis", {2, 2}},
        {"accel", {3, 3}},
        {"call", {3, 4}},
        {"set", {4, 4}},
        {"activate", {2, 2}},
        {"enable", {3, 3}},
        {"pref", {2, 2}},
        {"trigger", {2, 2}},
        {"collide", {2, 2}},
        {"contact", {2, 2}},
        {"load", {1, 1}},
        {"dump", {0, 0}},
        {"logsounds", {1, 1}},
        {"expect active", {2, 2}},
        {"expect enabled", {3, 3}},
        {"expect field", {4, 4}},
        {"expect text", {2, 99}},
        {"expect pref", {2, 2}},
        {"expect scene", {1, 1}},
        {"expect timescale", {1, 1}},
        {"expect volume", {1, 1}},
        {"expect log", {1, 99}},
        {"expect nolog", {1, 99}},
        {"expect position", {5, 5}},
        {"expect playing", {2, 2}},
    };
    return s;
}

bool isNumber(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return end && *end == '\0';
}

bool isBool(const std::string& s) { return s == "true" || s == "false"; }

// Per-command checks of argument values; empty when fine.
std::string checkValues(const std::string& cmd, const std::vector<std::string>& a) {
    auto numbersFrom = [&](std::size_t first, std::size_t count) -> std::string {
        for (std::size_t i = first; i < first + count && i < a.size(); ++i)
            if (!isNumber(a[i])) return "'" + a[i] + "' is not a number";
        return {};
    };
    if (cmd == "tap") return numbersFrom(1, 2);
    if (cmd == "touch") {
        static const char* phases[] = {"began", "moved", "stationary", "ended", "cancelled"};
        if (!isNumber(a[1])) return "touch id '" + a[1] + "' is not a number";
        if (std::find(std::begin(phases), std::end(phases), a[2]) == std::end(phases))
            return "touch phase must be began|moved|stationary|ended|cancelled";
        return numbersFrom(3, 2);
    }
    if (cmd == "mouse") {
        if (a[1] != "down" && a[1] != "up" && a[1] != "move") return "mouse takes down|up|move";
        return numbersFrom(2, 2);
    }
    if (cmd == "key" && a[1] != "down" && a[1] != "up") return "key takes down|up";
    if (cmd == "axis") return numbersFrom(2, 1);
    if (cmd == "accel") return numbersFrom(1, 3);
    if (cmd == "activate" && !isBool(a[2])) return "activate takes true|false";
    if (cmd == "enable" && !isBool(a[3])) return "enable takes true|false";
    if (cmd == "pref") {
        int v;
        auto r = std::from_chars(a[2].data(), a[2].data() + a[2].size(), v);
        if (r.ec != std::errc() || r.ptr != a[2].data() + a[2].size())
            return "preference value '" + a[2] + "' is not a 32-bit integer";
    }
    if (cmd == "expect active" && !isBool(a[3])) return "expect active takes true|false";
    if (cmd == "expect enabled" && !isBool(a[4])) return "expect enabled takes true|false";
    if (cmd == "expect playing" && !isBool(a[3])) return "expect playing takes true|false";
    if (cmd == "logsounds" && !isBool(a[1])) return "logsounds takes true|false";
    if (cmd == "expect timescale" || cmd == "expect volume") return numbersFrom(2, 1);
    if (cmd == "expect position") return numbersFrom(3, 4);
    return {};
}

}  // namespace

ParsedScript parseScript(const std::string& text, const std::string& scriptName) {
    ParsedScript out;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    auto fail = [&](const std::string& msg) {
        out.errors.push_back(scriptName + ":" + std::to_string(lineNumber) + ": " + msg);
    };
    while (std::getline(in, raw)) {
        ++lineNumber;
        std::string line = raw;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::vector<std::string> words;
        if (!splitWords(line, words)) {
            fail("a quote is not closed");
            continue;
        }
        // Blank to the word splitter, which also skips '\r' (a line of stray carriage returns).
        if (words.empty()) continue;
        ScriptLine sl;
        sl.lineNumber = lineNumber;
        sl.text = line.substr(first);
        auto r = std::from_chars(words[0].data(), words[0].data() + words[0].size(), sl.frame);
        if (r.ec != std::errc() || r.ptr != words[0].data() + words[0].size()) {
            fail("a line starts with its frame number, not '" + words[0] + "'");
            continue;
        }
        if (words.size() < 2) {
            fail("no command after the frame number");
            continue;
        }
        sl.args.assign(words.begin() + 1, words.end());
        std::string key = sl.args[0];
        std::size_t argStart = 1;
        if (key == "expect") {
            if (sl.args.size() < 2) {
                fail("expect needs a kind (active, enabled, field, text, pref, scene, "
                     "timescale, volume, log, nolog, position, playing)");
                continue;
            }
            key += " " + sl.args[1];
            argStart = 2;
        }
        auto it = shapes().find(key);
        if (it == shapes().end()) {
            fail("unknown command '" + key + "'");
            continue;
        }
        std::size_t n = sl.args.size() - argStart;
        if (n < it->second.minArgs || n > it->second.maxArgs) {
            std::string want = it->second.minArgs == it->second.maxArgs
                                   ? std::to_string(it->second.minArgs)
                                   : std::to_string(it->second.minArgs) + " or " +
                                         std::to_string(it->second.maxArgs);
            fail("'" + key + "' takes " + want + " argument(s), found " + std::to_string(n));
            continue;
        }
        if (std::string err = checkValues(key, sl.args); !err.empty()) {
            fail(err);
            continue;
        }
        out.lines.push_back(std::move(sl));
    }
    std::stable_sort(out.lines.begin(), out.lines.end(),
                     [](const ScriptLine& a, const ScriptLine& b) { return a.frame < b.frame; });
    return out;
}

}  // namespace app
