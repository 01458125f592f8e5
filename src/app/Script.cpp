// Parsing and shape checks of runner scripts.
#include "app/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>

namespace app {

// Turns script text into checked lines sorted by frame. Each line is split into words, its frame
// number is read, and its command is looked up in a table of argument counts before the values are
// checked. That order matters, because the value checks index the words directly and rely on the
// counts being right. A line that fails a step is recorded as an error and left out, and parsing
// goes on so that one pass reports them all. The two text helpers, restOfLine and unescapeText,
// serve the checks made later, when the lines run.
bool splitWords(const std::string& line, std::vector<std::string>& out) {
    out.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        std::string word;
        // The closing quote ends the word even when no space follows, so "a b"c gives two words.
        // An empty pair of quotes gives an empty word, which is kept as an argument.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                // Only a quote or a backslash can be escaped here. Any other backslash stays in
                // the word, so \n arrives as two characters for unescapeText to turn into a line
                // break.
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
            // Inside an unquoted word a quote is an ordinary character: ab"c stays one word.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                word += line[i++];
        }
        out.push_back(std::move(word));
    }
    return true;
}

std::string restOfLine(const std::vector<std::string>& args, std::size_t first) {
    std::string out;
    // Runs of spaces between unquoted words have already been lost in the split, so text with
    // double spaces must be written in quotes. The result is empty when `first` is past the end.
    for (std::size_t i = first; i < args.size(); ++i) {
        if (i > first) out += ' ';
        out += args[i];
    }
    return out;
}

std::string unescapeText(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A backslash before anything but n, or at the very end, is copied as it is.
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

// Both limits are inclusive. For "expect" lines the kind is part of the key and is not counted.
struct Shape {
    std::size_t minArgs, maxArgs;  // after the command word
};

// Argument counts; "expect" lines are keyed "expect KIND".
const std::map<std::string, Shape>& shapes() {
    // Built once, on the first call. A new command needs an entry here, and its values need a
    // check in checkValues if they are to be tested before the run. "expect position" has 5 for
    // the path, three coordinates and the distance allowed.
    static const std::map<std::string, Shape> s = {
        {"tap", {2, 2}},
        {"touch", {4, 4}},
        {"mouse", {3, 3}},
        {"key", {2, 2}},
        {"axis", {2, 2}},
        {"accel", {3, 3}},
        {"pad", {2, 2}},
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

// A finite number that a float holds: "nan", "inf" and 1e39 are usage errors, never values
// that make a check pass or a position blow up.
bool isNumber(const std::string& s) {
    double d = 0;
    const char* end = s.data() + s.size();
    const auto r = std::from_chars(s.data(), end, d);
    // Requiring the parse to stop at the end of the word rejects "12px". from_chars does accept
    // "inf" and "nan", hence the separate test for finite values.
    return r.ec == std::errc() && r.ptr == end && !s.empty() && std::isfinite(d) &&
           std::fabs(d) <= std::numeric_limits<float>::max();
}

// Every digit of `s` read as a whole number of type T, within its range.
template <class T>
bool isWhole(const std::string& s, T& out) {
    // For an int, "-5" is read but "2147483648" is out of range; an unsigned type takes no minus
    // sign. When nothing can be read, `out` keeps its old value.
    const char* end = s.data() + s.size();
    const auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end && !s.empty();
}

bool isDigits(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// A scene is named, or given by its index in the ladder.
std::string checkScene(const std::string& cmd, const std::string& s) {
    int index = 0;
    if (s.empty()) return cmd + " takes a scene name or index, not an empty word";
    // All digits always means an index. A number too big for an int is therefore an error and is
    // not tried as a scene name, while "Level2" is a name.
    if (isDigits(s) && !isWhole(s, index)) return "scene index " + s + " is out of range";
    return {};
}

std::string checkInt32(const std::string& what, const std::string& s) {
    int v = 0;
    return isWhole(s, v) ? std::string() : what + " '" + s + "' is not a 32-bit integer";
}

bool isBool(const std::string& s) {
    return s == "true" || s == "false";
}

// `pad BUTTON down|up` or `pad AXIS VALUE`, in the names the window gives a game pad.
std::string checkPad(const std::string& name, const std::string& value) {
    static const char* const buttons[] = {
        "a",  "b",    "x",    "y",     "start",        "back",
        "up", "down", "left", "right", "leftshoulder", "rightshoulder"};
    static const char* const axes[] = {"leftx",  "lefty",       "rightx",
                                       "righty", "lefttrigger", "righttrigger"};
    // Buttons are tried before axes, and the two lists share no name, so the name alone decides
    // which kind of value is required.
    if (std::find(std::begin(buttons), std::end(buttons), name) != std::end(buttons))
        return value == "down" || value == "up" ? "" : "pad button " + name + " takes down|up";
    if (std::find(std::begin(axes), std::end(axes), name) != std::end(axes)) {
        // isNumber is tested first because std::stod throws on text that is no number.
        if (!isNumber(value) || std::stod(value) < -1 || std::stod(value) > 1)
            return "pad axis " + name + " takes a number from -1 to 1";
        return "";
    }
    return "pad takes a button (a b x y start back up down left right leftshoulder "
           "rightshoulder) or an axis (leftx lefty rightx righty lefttrigger righttrigger)";
}

// Per-command checks of argument values; empty when fine.
std::string checkValues(const std::string& cmd, const std::vector<std::string>& a) {
    // Checks `count` words from index `first`. Index 0 is the command itself, so "tap" checks
    // words 1 and 2.
    auto numbersFrom = [&](std::size_t first, std::size_t count) -> std::string {
        for (std::size_t i = first; i < first + count && i < a.size(); ++i)
            if (!isNumber(a[i])) return "'" + a[i] + "' is not a number";
        return {};
    };
    if (cmd == "tap") return numbersFrom(1, 2);
    if (cmd == "touch") {
        static const char* phases[] = {"began", "moved", "stationary", "ended", "cancelled"};
        if (std::string e = checkInt32("touch id", a[1]); !e.empty()) return e;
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
    if (cmd == "pad") return checkPad(a[1], a[2]);
    if (cmd == "activate" && !isBool(a[2])) return "activate takes true|false";
    if (cmd == "enable" && !isBool(a[3])) return "enable takes true|false";
    if (cmd == "pref") return checkInt32("preference value", a[2]);
    if (cmd == "load") return checkScene(cmd, a[1]);
    // On "expect" lines index 1 is the kind, which moves the values one place along: the path or
    // key is word 2 and the expected value word 3.
    if (cmd == "expect pref") return checkInt32("preference value", a[3]);
    if (cmd == "expect scene") return checkScene(cmd, a[2]);
    if (cmd == "expect active" && !isBool(a[3])) return "expect active takes true|false";
    if (cmd == "expect enabled" && !isBool(a[4])) return "expect enabled takes true|false";
    if (cmd == "expect playing" && !isBool(a[3])) return "expect playing takes true|false";
    if (cmd == "logsounds" && !isBool(a[1])) return "logsounds takes true|false";
    if (cmd == "expect timescale" || cmd == "expect volume") return numbersFrom(2, 1);
    // Words 3 to 6 are the three coordinates and the distance allowed around them.
    if (cmd == "expect position") return numbersFrom(3, 4);
    // Commands without a rule above, such as "call" and "set", pass here; their names and values
    // are resolved against the scene when the line runs.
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
        // Blank lines and comments are counted too, so the number in a message matches the line in
        // the file.
        ++lineNumber;
        std::string line = raw;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t first = line.find_first_not_of(" \t");
        // A # starts a comment only as the first visible character. Further along it is part of a
        // word.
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
        // Testing for digits first keeps two messages apart: "x5" is no frame number, while one
        // with too many digits is a frame past the limit.
        if (!isDigits(words[0])) {
            fail("a line starts with its frame number, not '" + words[0] + "'");
            continue;
        }
        if (!isWhole(words[0], sl.frame) || sl.frame > kLastFrame) {
            fail("frame " + words[0] + " is past the last frame a script may name (" +
                 std::to_string(kLastFrame) + ")");
            continue;
        }
        if (words.size() < 2) {
            fail("no command after the frame number");
            continue;
        }
        sl.args.assign(words.begin() + 1, words.end());
        // The key for the table: "tap" by itself, but "expect active" for a check. argStart skips
        // the words that form the key.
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
        // For "5 expect active Door true" there are four words after the frame and argStart is 2,
        // so n is 2, as the table asks.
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
    // The player walks the list with a single cursor and lastFrame reads its last element, so both
    // need it sorted. The stable sort keeps lines of one frame in the order they were written, so
    // a "set" still comes before the "expect" that tests it.
    std::stable_sort(out.lines.begin(), out.lines.end(),
                     [](const ScriptLine& a, const ScriptLine& b) { return a.frame < b.frame; });
    return out;
}

}  // namespace app
