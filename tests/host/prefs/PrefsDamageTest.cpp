// Damaged preference files: each is read as far as it is valid, reported once with its path,
// and replaced by a clean file at the next flush.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "PrefsTestSupport.h"
#include "host/prefs/Prefs.h"
#include "host/prefs/PrefsFormat.h"

using host::Prefs;
using prefs_test::prefsLogLines;
using prefs_test::readText;
using prefs_test::writeText;
namespace fmt = host::prefs_format;

namespace {

// Lines: 1 header, 2 LevelOpen, 3 choice, 4 myCash, 5 steer, 6 end.
const fmt::Entries kStored = {{"LevelOpen", 4}, {"choice", 1}, {"myCash", 500}, {"steer", 30}};

// Each line keeps its newline, so joinLines gives back the same bytes and a case changes only what
// its edit touches.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t nl = text.find('\n', pos);
        lines.push_back(text.substr(pos, nl - pos + 1));
        pos = nl + 1;
    }
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l;
    return s;
}

// A line whose check is right but whose content is not a valid entry.
std::string checkedLine(const std::string& content) {
    // Eight hex digits and the terminating zero. The checksum covers the content alone, not the "
    // #" that follows it.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", fmt::crc32(content));
    return content + " #" + hex + "\n";
}

// The fixed seed gives the same bytes on every run, so a failure can be repeated. The middle byte
// is forced to zero, at index 350 for 700 bytes, so the reader surely meets a zero byte inside the
// data. The length must be at least 1.
std::string junk(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng() & 0xff);
    s[n / 2] = '\0';
    return s;
}

fmt::Entries without(std::initializer_list<const char*> keys) {
    fmt::Entries e = kStored;
    for (const char* k : keys) e.erase(k);
    return e;
}

// A case takes the text of a clean file, damages it, and names the entries that must survive and a
// piece of text that the one report must contain.
struct DamageCase {
    const char* name;
    std::function<std::string(std::string clean)> damage;
    fmt::Entries expected;
    const char* problemMentions;
};

// GoogleTest finds this by overload and prints the case's name instead of the raw bytes of the
// struct.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<DamageCase> damageCases() {
    using Lines = std::vector<std::string>;
    // Turns an edit of the list of lines into an edit of the whole text. The edit is captured by
    // copy because the returned function outlives this call.
    auto edit = [](std::function<void(Lines&)> f) {
        return [f](std::string clean) {
            Lines l = splitLines(clean);
            f(l);
            return joinLines(l);
        };
    };
    return {
        {"GarbageLineInTheMiddle",
         edit([](Lines& l) { l.insert(l.begin() + 3, "this is not an entry\n"); }), kStored,
         "line 4"},
        {"LastEntryCutShort", [](std::string s) { return s.substr(0, s.find("steer") + 4); },
         without({"steer"}), "line 5"},
        {"EndLineMissing", edit([](Lines& l) { l.pop_back(); }), kStored, "end line is missing"},
        {"EndLineCutShort", [](std::string s) { return s.substr(0, s.size() - 4); }, kStored,
         "line 6"},
        {"WrongHeader", edit([](Lines& l) { l[0] = "hauler-prefs 1\n"; }), {}, "wrong header"},
        {"FormatVersionZero", edit([](Lines& l) { l[0] = "haulage-prefs 0\n"; }), {}, "version"},
        {"EmptyFile", [](std::string) { return std::string(); }, {}, "empty"},
        {"BinaryJunk", [](std::string) { return junk(700, 1); }, {}, "wrong header"},
        {"BinaryJunkInPlaceOfALine", edit([](Lines& l) { l[3] = junk(90, 2) + "\n"; }),
         without({"myCash"}), "line 4"},
        {"ValueEditedByHand",
         [](std::string s) { return s.replace(s.find("myCash=500"), 10, "myCash=999"); },
         without({"myCash"}), "line 4: check does not match"},
        {"WholeLineRemoved", edit([](Lines& l) { l.erase(l.begin() + 2); }), without({"choice"}),
         "counts 4 entries, the file holds 3"},
        {"TextAfterTheEndLine", [](std::string s) { return s + checkedLine("extra=1"); }, kStored,
         "line 7: text after the end line"},
        {"CheckedLineWithBadEscape",
         edit([](Lines& l) { l.insert(l.begin() + 1, checkedLine("bad\\qkey=1")); }), kStored,
         "line 2: not an entry"},
        {"CheckedLineWithValueOutOfRange",
         edit([](Lines& l) { l.insert(l.begin() + 5, checkedLine("extra=2147483648")); }), kStored,
         "line 6: not an entry"},
    };
}

// The fixture already brings the GoogleTest base class, so only the parameter interface is added
// to it.
class PrefsDamage : public prefs_test::PrefsFixture,
                    public ::testing::WithParamInterface<DamageCase> {};

// The last two keys occur only in lines the cases add, so they must never be taken in. The default
// of -7 is no stored value, so an entry that was not read cannot pass for one that was.
void expectEntries(const Prefs& p, const fmt::Entries& expected) {
    for (const char* key : {"LevelOpen", "choice", "myCash", "steer", "extra", "bad\\qkey"}) {
        const auto it = expected.find(key);
        EXPECT_EQ(p.hasKey(key), it != expected.end()) << key;
        if (it != expected.end()) {
            EXPECT_EQ(p.getInt(key, -7), it->second) << key;
        }
    }
}

}  // namespace

TEST_P(PrefsDamage, ReadsWhatIsValidReportsOnceAndRewrites) {
    const DamageCase& c = GetParam();
    writeText(path(), c.damage(fmt::encode(kStored)));

    Prefs p;
    p.useFile(path());
    expectEntries(p, c.expected);
    const auto lines = prefsLogLines();
    // This must stop the test on failure, since the checks below read lines[0].
    ASSERT_EQ(lines.size(), 1u) << "damage must be reported exactly once";
    EXPECT_TRUE(lines[0].starts_with("prefs: " + path() + ": damaged")) << lines[0];
    EXPECT_NE(lines[0].find(c.problemMentions), std::string::npos) << lines[0];
    EXPECT_TRUE(p.dirty()) << "a damaged file must be rewritten at the next flush";

    // The first flush writes the clean file. The second has nothing left to save, and the report
    // count must still be 1 after both.
    p.flush();
    p.flush();
    EXPECT_EQ(prefsLogLines().size(), 1u);
    const auto rewritten = fmt::decode(readText(path()));
    // An empty problem means the decoder found no damage. Where nothing survived, as with a wrong
    // header, the new file is a valid one without entries.
    EXPECT_EQ(rewritten.problem, "");
    EXPECT_EQ(rewritten.entries, c.expected);

    // Starts a new stretch of the log, so the report of the first read is not counted against the
    // second. A fresh store then proves that the repair is on disk and not just in the memory of
    // the first one.
    host::Log::instance().sceneStarted();
    Prefs reread;
    reread.useFile(path());
    expectEntries(reread, c.expected);
    EXPECT_TRUE(prefsLogLines().empty());
    EXPECT_FALSE(reread.dirty());
}

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Files, PrefsDamage, ::testing::ValuesIn(damageCases()),
                         [](const auto& info) { return std::string(info.param.name); });
